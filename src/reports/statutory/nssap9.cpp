/*
 * Produces the NSSA P9 claim form: an employee's particulars with his contributions, for one
 * employee or for all those a run marked. The readers fill plain structs from the current tables
 * or from the archive, and the form classes turn these into layouts without touching the database.
 * In the Common Reports, claimFormSelection narrows the pay-master list, then printnssap9 gathers
 * a claim per employee and sends them out as one grouped form. A single current employee goes
 * through runP9Current, which also checks his end date and stores the rows in qvtemp. A form owns
 * the rows its layouts point at, so it must outlive the printing.
 */
#include "reports/statutory/nssap9.h"
#include "reports/common/commonrun.h"

#include "common/dates.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "common/context.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "codes/paypoints.h"
#include "db/filter.h"
#include "employees/employeefilters.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>

namespace qv::nssa {

namespace {

using reportshared::dateOf;
// An invalid date becomes an empty text, so a missing date prints as a blank.
QString p9TextOf(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
using reportshared::trimmed;

} // namespace

// Only "M", spaces aside, gives Male; every other value, a blank included, gives Female.
QString p9SexWord(const QString& sex) { return sex.trimmed() == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female"); }

QString p9MaritalWord(const QString& status)
{
    const QString s = status.trimmed();
    // A blank status counts as single, while a code that none of the tests knows falls through to
    // Separated at the end.
    if (s.isEmpty() || s == QLatin1String("S"))
        return QStringLiteral("Single");
    if (s == QLatin1String("M"))
        return QStringLiteral("Married");
    if (s == QLatin1String("D"))
        return QStringLiteral("Divorced");
    if (s == QLatin1String("W"))
        return QStringLiteral("Widowed");
    return QStringLiteral("Separated");
}

// Works from the birth date when it can be read and otherwise falls back to one year after the pay
// date; with neither the result is empty. A birth date of 29/02/1960 gives 28/02/2025, as addYears
// moves to the last valid day of February.
QString p9SixtyFifth(const QString& birth, const QString& payDate)
{
    const QDate b = dateOf(birth);
    if (b.isValid())
        return p9TextOf(b.addYears(65));
    const QDate p = dateOf(payDate);
    return p.isValid() ? p9TextOf(p.addYears(1)) : QString();
}

// Gives 0 when either date cannot be read, so 0 can mean "unknown" as well as a child under one.
int p9Age(const QString& birth, const QString& at)
{
    const QDate b = dateOf(birth), a = dateOf(at);
    if (!b.isValid() || !a.isValid())
        return 0;
    return wholeYears(b.year(), b.month(), b.day(), a.year(), a.month(), a.day());
}

// Returns false and leaves `p` untouched when the company has no master row of that number. The
// age is the one stored in the dates table, not worked out here as it is for a former employee.
bool readP9Current(Database& db, const QString& comp, const QString& number, P9Particulars& p)
{
    // The left joins keep an employee who has no dates or personal row; his fields from those
    // tables then come back null and end up blank, and his age 0.
    QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1name, m.m1first, m.m1nssano, m.m1idno, m.m1job, m.m1sex, "
                                         "e.p6mstat, d.d3birth, d.d3start, d.d3end, d.d3age, e.p6addr1, e.p6addr2, e.p6addr3, "
                                         "e.p6phone from qvmaster m "
                                         "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                         "left join qvpersonal e on e.p6comp = m.m1comp and e.p6number = m.m1number "
                                         "where m.m1comp = ? and m.m1number = ?"),
                          {comp, number});
    if (!q.next())
        return false;
    // The pointers stand in the order of the first eleven columns selected, which the loop copies
    // by index; a column added among them must be added here too, and the indexes from 11 on
    // moved.
    QString* texts[] = {&p.number, &p.surname, &p.first, &p.nssaNumber, &p.idNumber, &p.job, &p.sex, &p.marital,
                        &p.birth, &p.start, &p.end};
    for (int i = 0; i < 11; ++i)
        *texts[i] = trimmed(q.value(i));
    p.age = q.value(11).toInt();
    p.address1 = trimmed(q.value(12));
    p.address2 = trimmed(q.value(13));
    p.address3 = trimmed(q.value(14));
    p.phone = trimmed(q.value(15));
    return true;
}

// Same contract as readP9Current, but from the archive, which is read here without address or
// telephone: those fields keep whatever `p` held before.
bool readP9Former(Database& db, const QString& comp, const QString& number, P9Particulars& p)
{
    QSqlQuery q = db.exec(QStringLiteral("select x2number, x2name, x2first, x2nssano, x2idno, x2job, x2sex, x2mstat, x2birth, "
                                         "x2start, x2enddate from qvxmaster where x2comp = ? and x2number = ?"),
                          {comp, number});
    if (!q.next())
        return false;
    // Again matched by position to the select list, whose eleven columns are all copied by the
    // loop.
    QString* texts[] = {&p.number, &p.surname, &p.first, &p.nssaNumber, &p.idNumber, &p.job, &p.sex, &p.marital,
                        &p.birth, &p.start, &p.end};
    for (int i = 0; i < 11; ++i)
        *texts[i] = trimmed(q.value(i));
    // The archive keeps no age: it is worked out from the birth date at the end of employment.
    p.age = p9Age(p.birth, p.end.isEmpty() ? p9TextOf(QDate::currentDate()) : p.end);
    return true;
}

// Gathers the current and archived periods, finds the last date on which the employee was paid,
// and keeps the contributing periods of the 365 days ending there. The window therefore hangs on
// his own last pay and not on the year and periods in the options. An employee who was never paid
// gives no rows but still an `ok` result. A database error is left to the caller.
P9Result p9LastTwelveMonths(Database& db, const P9CurrentOptions& o)
{
    P9Result r;
    // Currency mode of each tax year and period, from the company's '999' totals rows; looked up
    // below to decide which columns a period's contributions belong in.
    std::map<std::pair<int, int>, QString> modes;
    QSqlQuery mq = db.exec(QStringLiteral("select c7taxyear, c7period, c7usenostra from qvcotots where c7comp = ? and c7ppt = '999'"), {o.comp});
    while (mq.next())
        modes[{mq.value(0).toInt(), mq.value(1).toInt()}] = trimmed(mq.value(2));
    // Carries the year and the real date beside the printable row, since the row holds the pay
    // date only as text and the mode lookup needs the year.
    struct Raw {
        int year, period;
        QDate pay;
        P9Row row;
    };
    std::vector<Raw> raws;
    QDate last;
    QSqlQuery t = db.exec(QStringLiteral("select t1year, t1period, t1paydate, t1nssai, t1nssae, t1nssac, t1usdnssae, "
                                         "t1usdnssac, t1salary, t1gross, t1net, t1paye, t1nstgross, t1nstnet, t1nstpaye from qvtran where t1comp = ? "
                                         "and t1number = ?"),
                          {o.comp, o.number});
    while (t.next()) {
        const QDate pay = dateOf(t.value(2).toString());
        // A period without a readable pay date cannot be placed in the window, so it is dropped
        // before it can affect the last date.
        if (!pay.isValid())
            continue;
        // Paid in either currency: the US$ side of a period of both currencies stands apart.
        bool paid = false;
        // Columns 9 to 14 are gross, net and PAYE, first the local three and then the three t1nst
        // ones. One non-zero figure among them is enough to make the period a paid one.
        for (int i = 9; i <= 14; ++i)
            paid = paid || t.value(i).toDouble() != 0;
        // Unpaid periods are still collected but do not move `last`, so a later period with no pay
        // does not push the window forward.
        if (paid)
            if (!last.isValid() || pay > last)
                last = pay;
        // The row is filled by position: NSSA insurable, employee, employer, the two US$
        // contributions, salary, and the period as a number besides its text.
        raws.push_back({t.value(0).toInt(), t.value(1).toInt(), pay,
                        P9Row{QString::number(t.value(1).toInt()), p9TextOf(pay), t.value(3).toDouble(), t.value(4).toDouble(),
                              t.value(5).toDouble(), t.value(6).toDouble(), t.value(7).toDouble(), t.value(8).toDouble(),
                              t.value(1).toInt()}});
    }
    QSqlQuery x = db.exec(QStringLiteral("select x4taxyear, x4period, x4paydate, x4nssai, x4nssae, x4nssac, x4salary, x4gross, "
                                         "x4net, x4paye from qvxtran where x4comp = ? and x4number = ?"),
                          {o.comp, o.number});
    // The archive goes through the same steps and shares `last`, so the window can span both
    // tables. It has no US$ columns in this select, hence the two zeros in the row.
    while (x.next()) {
        const QDate pay = dateOf(x.value(2).toString());
        if (!pay.isValid())
            continue;
        if (x.value(7).toDouble() != 0 || x.value(8).toDouble() != 0 || x.value(9).toDouble() != 0)
            if (!last.isValid() || pay > last)
                last = pay;
        raws.push_back({x.value(0).toInt(), x.value(1).toInt(), pay,
                        P9Row{QString::number(x.value(1).toInt()), p9TextOf(pay), x.value(3).toDouble(), x.value(4).toDouble(),
                              x.value(5).toDouble(), 0, 0, x.value(6).toDouble(), x.value(1).toInt()}});
    }
    // Puts both sources in one date order. Being stable, the sort keeps rows of the same pay date
    // in the order read, current ones before archived ones.
    std::stable_sort(raws.begin(), raws.end(), [](const Raw& a, const Raw& b) { return a.pay < b.pay; });
    // Starts above the largest distance the window admits, 364 days, so the first row kept always
    // sets the last salary.
    qint64 nearest = 366;
    for (Raw& w : raws) {
        if (!last.isValid())
            break;
        // Must come before the move to the US$ columns below: once moved, a US$ period has zeros
        // in these two and would be lost.
        if (w.row.employee <= 0 && w.row.employer <= 0)
            continue;
        // Days back from the last pay. With a last pay of 30/06/2023, a pay date of 01/07/2022 is
        // 364 days back and stays, while 30/06/2022 is 365 back and falls out; a negative figure
        // is a period dated after the last pay.
        const qint64 days = w.pay.daysTo(last);
        if (days < 0 || days >= 365)
            continue;
        // The salary comes from the contributing row closest to the last pay. The strict
        // comparison lets the first of several rows with the same date win.
        if (days < nearest) {
            nearest = days;
            r.lastSalary = w.row.salary;
        }
        P9Row row = w.row;
        // A period with no totals row, or with a blank mode in it, takes the company's own mode.
        auto m = modes.find({w.year, w.period});
        QString mode = m == modes.end() ? QString() : m->second;
        if (mode.isEmpty())
            mode = o.companyMode;
        if (mode == QLatin1String("A")) {  // a US$ period: its NSSA is US$
            // The amounts change column but not value: 12.50 in the employee column becomes 12.50
            // US$ and the local column 0, so the totals of the two currencies stay apart.
            // Insurable earnings and salary are left where they are.
            row.usdEmployee = row.employee;
            row.usdEmployer = row.employer;
            row.employee = row.employer = 0;
        }
        r.rows.push_back(row);
    }
    r.ok = true;
    return r;
}

// `ok` says that the run went through and `inRange` that the end date qualified, so the caller has
// to look at both: an employee outside the range gives ok with no rows.
P9Result runP9Current(Database& db, const P9CurrentOptions& o)
{
    P9Result r;
    try {
        RunTransaction tx(db);
        // Clears the employee's earlier work rows first. This happens whether or not he turns out
        // to be in range, so rows of a previous run do not linger after the commit.
        db.exec(QStringLiteral("delete from qvtemp where t4comp = ? and t4number = ?"), {o.comp, o.number});
        // The end date must fall after the end of the period before the range and on or before the
        // end of its last period.
        std::map<int, QDate> ends;
        QSqlQuery cq = db.exec(QStringLiteral("select c3year, c3period, c3endday from qvcodates where c3comp = ?"), {o.comp});
        while (cq.next())
            if (cq.value(0).toInt() == o.year)
                ends[cq.value(1).toInt()] = dateOf(cq.value(2).toString());
        // The lower bound is the end of the period before the range. For periods 3 to 4, with
        // period 2 ending on 28/02 and period 4 on 30/04, end dates from 01/03 to 30/04 pass.
        const QDate from = o.fromPeriod <= 1 ? QDate(o.year, 1, 1) : (ends.count(o.fromPeriod - 1) ? ends[o.fromPeriod - 1] : QDate());
        const QDate to = ends.count(o.toPeriod) ? ends[o.toPeriod] : QDate();
        const QDate end = dateOf(db.scalar(QStringLiteral("select d3end from qvdates where d3comp = ? and d3number = ?"),
                                           {o.comp, o.number})
                                     .toString());
        // A period missing from qvcodates leaves its bound invalid, and an employee still in
        // service has no end date; either way the answer is "not in range" rather than an error.
        r.inRange = end.isValid() && from.isValid() && to.isValid() && end > from && end <= to;
        if (r.inRange) {
            const P9Result back = p9LastTwelveMonths(db, o);
            // Only the rows and salary are taken over, so that the range answer already in `r` is
            // kept.
            r.rows = back.rows;
            r.lastSalary = back.lastSalary;
            int seq = 0;
            for (const P9Row& row : r.rows)
                db.exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4period, t4date1, t4amt1, t4amt2, t4amt3, "
                                       "t4amt4, t4amt5, t4amt6) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {o.comp, o.number, ++seq, row.periodNo, row.payDate, row.employee, row.employer, row.insurable,
                         row.usdEmployee, row.usdEmployer, row.salary});
        }
        tx.commit();
    } catch (const DbError& e) {
        // Starts again from an empty result, so rows gathered before the error are not taken for a
        // complete claim; the commit has not been reached at this point.
        r = P9Result{};
        r.failure = e.message();
        return r;
    }
    r.ok = true;
    return r;
}

// Lists every archived period of the employee in year and period order, with no twelve-month
// window and no currency split. Pay dates are shown as stored, so a row whose date cannot be read
// still appears.
P9Result readP9FormerRows(Database& db, const QString& comp, const QString& number)
{
    P9Result r;
    try {
        QSqlQuery x = db.exec(QStringLiteral("select x4period, x4paydate, x4nssai, x4nssae, x4nssac, x4salary from qvxtran "
                                             "where x4comp = ? and x4number = ? order by x4taxyear, x4period"),
                              {comp, number});
        QDate lastPay;
        while (x.next()) {
            P9Row row{QString::number(x.value(0).toInt()), trimmed(x.value(1)), x.value(2).toDouble(), x.value(3).toDouble(),
                      x.value(4).toDouble(), 0, 0, x.value(5).toDouble()};
            const QDate pay = dateOf(row.payDate);
            // The salary is that of the latest dated row with a contribution. Unlike the current
            // employee's, a tie goes to the later row, because of the >=.
            if (pay.isValid() && (!lastPay.isValid() || pay >= lastPay) && (row.employee > 0 || row.employer > 0)) {
                lastPay = pay;
                r.lastSalary = row.salary;
            }
            r.rows.push_back(row);
        }
    } catch (const DbError& e) {
        // Rows read before the error stay in the result, so the caller must go by `ok` and
        // `failure`, not by whether there are rows.
        r.failure = e.message();
        return r;
    }
    // No range applies to a former employee, so the result counts as in range for callers that
    // test it.
    r.inRange = true;
    r.ok = true;
    return r;
}

namespace {

// Height of one text line; all the vertical steps below are built from it, such as 12 for a
// particulars line.
constexpr double kP9Row = 11;

// The common label of both forms. Setting the height here keeps the labels in step with the data
// fields, which get the same height and font size by hand.
rep::Element lbl(const QString& name, double left, double top, const QString& caption, double width = 60, bool right = false)
{
    rep::Element e = rep::Element::label(name, left, top, caption, width);
    e.height = kP9Row;
    e.font.pointSize = 7;
    e.alignment = right ? 1 : 0;
    return e;
}

// The contributions' columns of a claim form: their headings on `heads` at `y` and their fields on
// a new detail band.
struct P9Col {
    // `field` must be a field name of the rows that the form's build() makes. `money` decides
    // three things at once: right alignment, the number mask and a sum in the totals band.
    const char *caption, *field;
    double left;
    bool money;
};
// The period is not among these columns, though the single form's rows carry it; only the former
// employee's layout prints it.
const std::vector<P9Col> kP9Cols = {{"Pay Date", "paydate", 0, false},         {"Insurable Earnings", "insurable", 70, true},
                                    {"Employee ZWL", "employee", 160, true},    {"Company ZWL", "employer", 250, true},
                                    {"Employee US$", "usdemployee", 340, true}, {"Company US$", "usdemployer", 430, true}};

// Writes headings and detail fields from one column list, so both share the same left edges. It
// also sets the final height of `heads`, so it has to come after everything else placed there.
void addP9Columns(rep::Layout& r, rep::Band& heads, double y, const std::vector<P9Col>& cols, const QString& mask)
{
    int n = 0;
    for (const P9Col& col : cols)
        heads.add(lbl(QStringLiteral("qrlcol%1").arg(++n), col.left, y, QString::fromLatin1(col.caption), 88, col.money)).bold();
    // Done before the detail band is added, so that `heads` is finished with should adding a band
    // move the existing ones.
    heads.height = y + kP9Row + 2;
    rep::Band& d = r.addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kP9Row);
    for (const P9Col& col : cols) {
        const QString f = QString::fromLatin1(col.field);
        rep::Element e = col.money ? rep::Element::number(QStringLiteral("qrd") + f, col.left, 0, f, mask, 88)
                                   : rep::Element::text(QStringLiteral("qrd") + f, col.left, 0, f, 68);
        e.height = kP9Row;
        e.font.pointSize = 7;
        e.alignment = col.money ? 1 : 0;
        d.add(e);
    }
}

// The money columns' sums on a totals band.
void addP9Sums(rep::Band& s, const std::vector<P9Col>& cols, const QString& mask)
{
    // Uses the same left edge and width as the detail fields, which puts each sum under its
    // column; text columns have none.
    for (const P9Col& col : cols) {
        if (!col.money)
            continue;
        const QString f = QString::fromLatin1(col.field);
        rep::Element e = rep::Element::sum(QStringLiteral("qrs") + f, col.left, 2, f, mask, 88);
        e.height = kP9Row;
        e.font.pointSize = 7;
        e.alignment = 1;
        s.add(e);
    }
}

} // namespace

// Only the empty layouts are made here; they have no bands or rows until build() is called.
Tqvqnssap9::Tqvqnssap9() : LayoutForm(QStringLiteral("Tqvqnssap9"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep2 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    QuickRep1->title = QuickRep2->title = QStringLiteral("NSSA P9 Claim Form");
}

// Rebuilds one of the two layouts from scratch: QuickRep2 for a former employee, QuickRep1 for a
// current one. Both draw on the same `rows_`, which each call replaces, so only the layout built
// last may be printed.
void Tqvqnssap9::build(const P9Particulars& p, const P9Result& res, const P9Captions& c, bool former)
{
    const QString mask = QStringLiteral("###,###,##0.00");
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{"period", "paydate", "insurable", "employee", "employer", "usdemployee",
                                                          "usdemployer"});
    for (const P9Row& r : res.rows)
        rows_->append({r.period, r.payDate, r.insurable, r.employee, r.employer, r.usdEmployee, r.usdEmployer});
    rep::Layout& r = former ? *QuickRep2 : *QuickRep1;
    r.bands.clear();
    r.rows = rows_.get();
    const QDateTime now = QDateTime::currentDateTime();
    // The 250 is provisional, as addP9Columns sets the real height. For a current employee the
    // heading lines end at 39, 21 particulars lines of 12 bring y to 291, the column heads stand
    // at 304 and the band becomes 317 high.
    rep::Band& h = r.addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 250);
    double y = 0;
    // Adds a caption and value pair and moves `y` on, so the order of the calls is the order on
    // paper; an empty caption continues the line above, as in an address.
    auto line = [&](const QString& name, const QString& caption, const QString& value) {
        h.add(lbl(QStringLiteral("qrl") + name, 0, y, caption, 150));
        h.add(lbl(QStringLiteral("qrd") + name, 150, y, value, 300));
        y += kP9Row + 1;
    };
    h.add(lbl(QStringLiteral("qrlempname"), 0, y, p.first + QStringLiteral(" ") + p.surname, 250)).bold();
    h.add(lbl(QStringLiteral("qrlversion"), 440, y, c.version, 100));
    y += kP9Row + 1;
    h.add(lbl(QStringLiteral("qrlcomp"), 0, y, c.company, 300)).bold();
    rep::Element pg;
    pg.name = QStringLiteral("qrpage");
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 440;
    pg.top = y;
    pg.width = 100;
    pg.height = kP9Row;
    pg.font.pointSize = 7;
    h.add(pg);
    y += kP9Row + 1;
    h.add(lbl(QStringLiteral("qrltitle"), 0, y, QStringLiteral("NSSA P9 Claim Form"), 200)).bold();
    h.add(lbl(QStringLiteral("qrlrun"), 300, y,
              QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ") + now.toString(QStringLiteral("HH:mm")), 200));
    y += kP9Row + 4;
    line(QStringLiteral("ssr"), QStringLiteral("Company SSR No."), c.companyNssa);
    line(QStringLiteral("ssn"), QStringLiteral("Social Security Number"), p.nssaNumber);
    line(QStringLiteral("idno"), QStringLiteral("National ID Number"), p.idNumber);
    line(QStringLiteral("number"), QStringLiteral("Employee Number"), p.number);
    line(QStringLiteral("surname"), QStringLiteral("Surname"), p.surname);
    line(QStringLiteral("first"), QStringLiteral("First Name"), p.first);
    line(QStringLiteral("sex"), QStringLiteral("Sex"), p9SexWord(p.sex));
    line(QStringLiteral("birth"), QStringLiteral("Date of Birth"), p.birth);
    line(QStringLiteral("age"), QStringLiteral("Age"), QString::number(p.age));
    line(QStringLiteral("marital"), QStringLiteral("Marital Status"), p9MaritalWord(p.marital));
    line(QStringLiteral("start"), QStringLiteral("Start Date"), p.start);
    line(QStringLiteral("end"), QStringLiteral("Termination Date"), p.end);
    line(QStringLiteral("job"), QStringLiteral("Job Title"), p.job);
    // A former employee's salary has two decimals and no thousands separator, 1500 giving 1500.00;
    // the current one's goes through the mask.
    line(QStringLiteral("salary"), QStringLiteral("Last Salary"),
         former ? QString::number(res.lastSalary, 'f', 2) : formatFloat(res.lastSalary, QStringLiteral("##,###,###,##0.##")));
    line(QStringLiteral("postal"), QStringLiteral("Postal Address"), c.address1);
    line(QStringLiteral("postal2"), QString(), c.address2);
    line(QStringLiteral("postal3"), QString(), c.address3);
    if (!former) {
        line(QStringLiteral("home"), QStringLiteral("Home Address"), p.address1);
        line(QStringLiteral("home2"), QString(), p.address2);
        line(QStringLiteral("home3"), QString(), p.address3);
        line(QStringLiteral("phone"), QStringLiteral("Telephone"), p.phone);
    }
    h.add(lbl(QStringLiteral("qrllast12"), 0, y, QStringLiteral("NSSA Contributions for Employee's last 12 months at ") + c.companyName, 400)).bold();
    y += kP9Row + 2;
    // A former employee's rows hold no US$ figures, so this list leaves those columns out and
    // shows the period instead.
    const std::vector<P9Col> formerCols = {{"Period", "period", 0, false},
                                           {"Pay Date", "paydate", 40, false},
                                           {"Insurable NSSA", "insurable", 110, true},
                                           {"Employee NSSA", "employee", 200, true},
                                           {"Company NSSA", "employer", 290, true}};
    const std::vector<P9Col>& cols = former ? formerCols : kP9Cols;
    addP9Columns(r, h, y, cols, mask);
    // Taken after addP9Columns, which adds the detail band itself; the bands thus follow as
    // header, detail, summary.
    rep::Band& s = r.addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 2 * kP9Row + 6);
    s.add(lbl(QStringLiteral("qrltotals"), 0, 2, QStringLiteral("Totals"), 60)).bold();
    addP9Sums(s, cols, mask);
    s.add(lbl(QStringLiteral("qrlend"), 0, 4 + kP9Row,
              QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
}

Tqvqnssaallp9::Tqvqnssaallp9() : LayoutForm(QStringLiteral("Tqvqnssaallp9"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep1->title = QStringLiteral("NSSA P9 Claim Form");
}

// Flattens the claims into one row per contribution, with the employee's particulars repeated in
// each, so that the group header can print them from the current row. A claim without
// contributions adds no row and so gets no page.
void Tqvqnssaallp9::build(const std::vector<P9Claim>& claims, const P9Captions& c)
{
    const QString mask = QStringLiteral("###,###,##0.00");
    // Twenty-five fields: the first eighteen are filled from `who`, the remaining seven from the
    // contribution row and the claim's key. Both lists below follow this order by position.
    const QStringList fields{"number", "name", "surname", "first", "nssano", "idno", "sex", "birth", "age", "marital", "start", "end", "job",
                             "salary", "home1", "home2", "home3", "phone", "paydate", "insurable", "employee", "employer", "usdemployee",
                             "usdemployer", "numberkey"};
    rows_ = std::make_unique<rep::MemoryRows>(fields);
    for (const P9Claim& claim : claims) {
        const P9Particulars& p = claim.particulars;
        const QVariantList who{p.number, p.first + QStringLiteral(" ") + p.surname, p.surname, p.first, p.nssaNumber, p.idNumber,
                               p9SexWord(p.sex), p.birth, QString::number(p.age), p9MaritalWord(p.marital), p.start, p.end, p.job,
                               formatFloat(claim.rows.lastSalary, QStringLiteral("##,###,###,##0.##")), p.address1, p.address2, p.address3,
                               p.phone};
        for (const P9Row& r : claim.rows.rows) {
            QVariantList row = who;
            row << r.payDate << r.insurable << r.employee << r.employer << r.usdEmployee << r.usdEmployer << claim.key;
            rows_->append(row);
        }
    }
    rep::Layout& r = *QuickRep1;
    r.bands.clear();
    // Room for the five bands added below: page header, group header, detail, group footer and
    // summary. Raise it with a further band, so that references such as `g` stay usable while
    // bands are added.
    r.bands.reserve(5);
    r.rows = rows_.get();
    const QDateTime now = QDateTime::currentDateTime();
    rep::Band& h = r.addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 80);
    double y = 0;
    h.add(lbl(QStringLiteral("qrlcomp"), 0, y, c.company, 300)).bold();
    h.add(lbl(QStringLiteral("qrlversion"), 440, y, c.version, 100));
    y += kP9Row + 1;
    h.add(lbl(QStringLiteral("qrltitle"), 0, y, QStringLiteral("NSSA P9 Claim Form"), 200)).bold();
    h.add(lbl(QStringLiteral("qrlrun"), 300, y,
              QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ") + now.toString(QStringLiteral("HH:mm")), 130));
    rep::Element pg;
    pg.name = QStringLiteral("qrpage");
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 440;
    pg.top = y;
    pg.width = 100;
    pg.height = kP9Row;
    pg.font.pointSize = 7;
    h.add(pg);
    y += kP9Row + 4;
    // Company lines have the same text on every page, so they are plain labels with the value
    // written in now; the employee's lines further down read theirs from the row.
    auto fixed = [&](const QString& name, const QString& caption, const QString& value) {
        h.add(lbl(QStringLiteral("qrl") + name, 0, y, caption, 150));
        h.add(lbl(QStringLiteral("qrd") + name, 150, y, value, 300));
        y += kP9Row + 1;
    };
    fixed(QStringLiteral("ssr"), QStringLiteral("Company SSR No."), c.companyNssa);
    fixed(QStringLiteral("postal"), QStringLiteral("Postal Address"), c.address1);
    fixed(QStringLiteral("postal2"), QString(), c.address2);
    fixed(QStringLiteral("postal3"), QString(), c.address3);
    h.height = y + 4;

    // Each employee starts a page: his particulars, then the heads of his contributions.
    rep::Band& g = r.addBand(QStringLiteral("dtbemp"), rep::BandKind::GroupHeader, 250);
    // By his stored number: "9" and "    9" each have their own form and totals.
    g.groupField = QStringLiteral("numberkey");
    g.forceNewPage = true;
    y = 0;
    // Takes a field name where `fixed` takes a value, so `f` must be one of the names in `fields`.
    auto field = [&](const QString& name, const QString& caption, const QString& f) {
        g.add(lbl(QStringLiteral("qrl") + name, 0, y, caption, 150));
        rep::Element e = rep::Element::text(QStringLiteral("qrd") + name, 150, y, f, 300);
        e.height = kP9Row;
        e.font.pointSize = 7;
        g.add(e);
        y += kP9Row + 1;
    };
    {
        rep::Element e = rep::Element::text(QStringLiteral("qrdempname"), 0, y, QStringLiteral("name"), 250);
        e.height = kP9Row;
        e.font.pointSize = 7;
        e.font.bold = true;
        g.add(e);
        y += kP9Row + 3;
    }
    field(QStringLiteral("ssn"), QStringLiteral("Social Security Number"), QStringLiteral("nssano"));
    field(QStringLiteral("idno"), QStringLiteral("National ID Number"), QStringLiteral("idno"));
    field(QStringLiteral("number"), QStringLiteral("Employee Number"), QStringLiteral("number"));
    field(QStringLiteral("surname"), QStringLiteral("Surname"), QStringLiteral("surname"));
    field(QStringLiteral("first"), QStringLiteral("First Name"), QStringLiteral("first"));
    field(QStringLiteral("sex"), QStringLiteral("Sex"), QStringLiteral("sex"));
    field(QStringLiteral("birth"), QStringLiteral("Date of Birth"), QStringLiteral("birth"));
    field(QStringLiteral("age"), QStringLiteral("Age"), QStringLiteral("age"));
    field(QStringLiteral("marital"), QStringLiteral("Marital Status"), QStringLiteral("marital"));
    field(QStringLiteral("start"), QStringLiteral("Start Date"), QStringLiteral("start"));
    field(QStringLiteral("end"), QStringLiteral("Termination Date"), QStringLiteral("end"));
    field(QStringLiteral("job"), QStringLiteral("Job Title"), QStringLiteral("job"));
    field(QStringLiteral("salary"), QStringLiteral("Last Salary"), QStringLiteral("salary"));
    field(QStringLiteral("home"), QStringLiteral("Home Address"), QStringLiteral("home1"));
    field(QStringLiteral("home2"), QString(), QStringLiteral("home2"));
    field(QStringLiteral("home3"), QString(), QStringLiteral("home3"));
    field(QStringLiteral("phone"), QStringLiteral("Telephone"), QStringLiteral("phone"));
    g.add(lbl(QStringLiteral("qrllast12"), 0, y, QStringLiteral("NSSA Contributions for Employee's last 12 months at ") + c.companyName, 400))
        .bold();
    y += kP9Row + 2;
    // Puts the column heads at the foot of the employee's group header, so they come again with
    // each employee, and cuts that band's 250 to the height used.
    addP9Columns(r, g, y, kP9Cols, mask);
    // The employee's totals.
    rep::Band& s = r.addBand(QStringLiteral("dtbempfooter"), rep::BandKind::GroupFooter, kP9Row + 6);
    // Ties the footer to the employee's group by the header's name, so the two names must change
    // together.
    s.footerOf = QStringLiteral("dtbemp");
    s.add(lbl(QStringLiteral("qrltotals"), 0, 2, QStringLiteral("Totals"), 60)).bold();
    addP9Sums(s, kP9Cols, mask);
    rep::Band& end = r.addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, kP9Row + 6);
    end.add(lbl(QStringLiteral("qrlend"), 0, 4, QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
}

} // namespace qv::nssa

namespace qv {

// Prints one form for all marked employees. The window of each claim ends at that employee's own
// last pay, so two claims in a run can cover different months.
bool printnssap9()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    std::vector<nssa::P9Claim> claims;
    std::vector<QString> numbers;
    // The run narrowed the pay-master list (not its pay-point view) to the employees it marked.
    Table& pm = dm().qvpmastertbl;
    pm.ensureOpen();
    // Takes only this company's marked rows and leaves out number 99999. The test is made on
    // trimmed text, but the number is kept as stored, since the queries compare it with the stored
    // number.
    for (pm.first(); !pm.eof(); pm.next())
        if (pm.field(QStringLiteral("p5comp")).asString() == c.c2comp && pm.field(QStringLiteral("p5fmedaid")).asString().trimmed() == QLatin1String("Y")
            && pm.field(QStringLiteral("p5number")).asString().trimmed() != QLatin1String("99999"))
            numbers.push_back(pm.field(QStringLiteral("p5number")).asString());
    for (const QString& number : numbers) {
        nssa::P9Claim claim;
        claim.key = reportshared::numberKey(number);
        // An employee in the pay-master list without a master row is passed over, and below so is
        // one with no contributions in his window.
        if (!nssa::readP9Current(db, c.c2comp, number, claim.particulars))
            continue;
        nssa::P9CurrentOptions o;
        o.comp = c.c2comp;
        o.number = number;
        o.companyMode = c.p7flag122;
        o.year = c.viewyear;
        o.fromPeriod = c.fromperiod;
        o.toPeriod = c.toperiod;
        claim.rows = nssa::p9LastTwelveMonths(db, o);
        if (!claim.rows.rows.empty())
            claims.push_back(std::move(claim));
    }
    nssa::P9Captions cap;
    // The run's own heading wins; when blank it is made of the company code and name.
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.companyName = c.c2name.trimmed();
    cap.companyNssa = c.c2nssano.trimmed();
    cap.address1 = c.c2addr1;
    cap.address2 = c.c2addr2;
    cap.address3 = c.c2addr3;
    cap.version = c.versioncaption;
    repvars().headingmode = QStringLiteral("X");
    nssa::Tqvqnssaallp9 form;
    form.build(claims, cap);
    // The layout only points at the rows inside `form`, which therefore has to live until
    // n120pfore() returns.
    repvars().currep = form.QuickRep1;
    return n120pfore();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using flagtext::Y;
using flagtext::N;
} // namespace

// The NSSA P9 claim forms: the year's employees marked by the walk.
void claimFormSelection()
{
    Context& c = ctx();
    e07okppt();
    c.p7flag1 = N;
    // Despite its name, p5fmedaid carries the run's mark here. printnssap9 tests the same field
    // for "Y", so the two must change together.
    c.filtertext = QStringLiteral("(p5fmedaid = ") + quoted(Y) + QLatin1Char(')');
    c.pptrangeon = Y;
    c.emprangeon = Y;
    e43filterpmaster();
}

} // namespace qv
