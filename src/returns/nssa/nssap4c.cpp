/*
 * Gathers one period's joiners or leavers with their month and year contributions, stores both
 * figures on the master rows, and lays the result out as a landscape list. runP4c first loads the
 * year's periods, turns the chosen one and its predecessor into a window of day numbers, selects
 * the employees inside it, then totals each one's stored periods in the currency of the chosen
 * period. Reading and updating share one transaction, and any failure gives back an emptied result
 * holding only the failure text. Tqvqep4cform::build works from the returned result and its
 * captions alone, without touching the database, so it belongs after a run whose ok is true.
 */
#include "returns/nssa/nssap4c.h"

#include "common/amounts.h"
#include "common/dates.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "platform/progress.h"
#include "returns/layoutlabels.h"
#include "returns/returntext.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <stdexcept>

namespace qv::nssa {

namespace {

using returns::is;

// Gives the day of the year, so "28/02/2025" becomes 59. An empty or unreadable date becomes 0,
// which lies below every real day number and therefore opens a window at the start of the year.
int dayNumber(const QString& date)
{
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.dayOfYear() : 0;
}

} // namespace

// Both branches add the same 12 to a month number, so period 3 and a period 13 ending on
// "25/03/2025" both ask monthName for 15. The end day matters only when the period lies outside 1
// to 12.
QString p4cMonthName(int period, const QString& endDay)
{
    if (period >= 1 && period <= 12)
        return monthName(period + 12);
    const QDate d = QDate::fromString(endDay.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? monthName(d.month() + 12) : QString();
}

P4cResult runP4c(Database& db, const P4cOptions& o, Progress* progress)
{
    P4cResult r;
    try {
        RunTransaction tx(db);
        struct Period {
            QString mode, endDay;
            long double rate = 0;
        };
        // Filled from two tables under the period number: the mode comes from the totals, the end
        // day and rate from the dates. A period found in just one of them keeps the defaults for
        // the rest, that is an empty text or a rate of 0.
        std::map<int, Period> periods;
        QSqlQuery pq = db.exec(QStringLiteral("select c7period, c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' "
                                              "and c7taxyear = ?"),
                               {o.comp, o.year});
        while (pq.next())
            periods[pq.value(0).toInt()].mode = pq.value(1).toString().trimmed();
        QSqlQuery dq = db.exec(QStringLiteral("select c3period, c3endday, c3crossrate from qvcodates where c3comp = ? and c3year = ?"),
                               {o.comp, o.year});
        while (dq.next()) {
            Period& p = periods[dq.value(0).toInt()];
            p.endDay = dq.value(1).toString().trimmed();
            // A null rate is read as 0, which the conversion below treats as no rate at all.
            p.rate = dq.value(2).isNull() ? 0 : (long double)dq.value(2).toDouble();
        }
        // Looks a period up without inserting it and works on a copy, so the company mode fills an
        // empty mode for the caller while the map stays as read. A period that was not stored
        // comes back with the company mode, no end day and a rate of 0.
        auto period = [&](int p) {
            Period f = periods.count(p) ? periods.at(p) : Period{};
            if (f.mode.isEmpty())
                f.mode = o.companyMode;
            return f;
        };
        // With period 1 ending on 31/01/2025 and period 2 on 28/02/2025, a run for period 2 gets
        // firstDay 31 and lastDay 59, and the query takes days 32 to 59. Without a readable end
        // day for the chosen period lastDay is 0 and nobody is selected.
        r.lastDay = dayNumber(period(o.period).endDay);
        r.firstDay = dayNumber(period(o.period - 1).endDay);
        r.monthName = p4cMonthName(o.period, period(o.period).endDay);
        const bool usdReport = is(period(o.period).mode, "A");

        // Column names cannot be bound as query parameters, so the start or end pair is joined
        // into the text from these fixed literals, while the values stay bound.
        const QString yr = o.terminated ? QStringLiteral("m.m1endyr") : QStringLiteral("m.m1startyr");
        const QString dm = o.terminated ? QStringLiteral("m.m1enddm") : QStringLiteral("m.m1startdm");
        // The left joins keep an employee who has no dates row or no money row; his dates are then
        // empty and his month figure is 0 through coalesce.
        QSqlQuery eq = db.exec(QStringLiteral("select m.m1ppt, m.m1number, m.m1name, m.m1first, m.m1nssano, m.m1idno, d.d3birth, "
                                              "d.d3start, d.d3end, coalesce(y.m2nssae, 0) + coalesce(y.m2nssac, 0) "
                                              "from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                              "left join qvmoney y on y.m2comp = m.m1comp and y.m2number = m.m1number "
                                              "where m.m1comp = ? and m.m1number <> '99999' and ")
                                   + yr + QStringLiteral(" = ? and ") + dm + QStringLiteral(" > ? and ") + dm
                                   + QStringLiteral(" <= ? order by m.m1number"),
                               {o.comp, o.year, r.firstDay, r.lastDay});
        // The employee numbers as stored ("    9" and "9" are two employees); the lines print them trimmed.
        std::vector<QString> keys;
        while (eq.next()) {
            P4cLine l;
            // The order must match the first nine selected columns; column 9 is the month figure
            // read after the loop.
            QString* texts[] = {&l.ppt, &l.number, &l.surname, &l.first, &l.nssaNumber, &l.idNumber, &l.birth, &l.start, &l.end};
            for (int i = 0; i < 9; ++i)
                *texts[i] = eq.value(i).toString().trimmed();
            l.mtd = (long double)eq.value(9).toDouble();
            r.lines.push_back(l);
            // Grows in step with r.lines, so the same index finds an employee's printed line and
            // his stored key.
            keys.push_back(eq.value(1).toString());
        }
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            P4cLine& l = r.lines[i];
            const QString& key = keys[i];
            if (progress)
                progress->breathe();
            // Sums the year from period 0 up to and including the chosen period. It searches by
            // the untrimmed key, since the trimmed number could miss his rows or find another
            // employee's.
            QSqlQuery t = db.exec(QStringLiteral("select t1period, t1nssae, t1nssac from qvtran where t1comp = ? and t1number = ? "
                                                 "and t1year = ? and t1period >= 0 and t1period <= ?"),
                                  {o.comp, key, o.year, o.period});
            long double ytd = 0;
            while (t.next()) {
                const int p = t.value(0).toInt();
                const Period f = period(p);
                long double amount = (long double)(t.value(1).toDouble() + t.value(2).toDouble());
                // Only "A" counts as US$; all other modes fall on the local side. A conversion is
                // due when exactly one of the two periods is "A": a US$ report converts an "N" row
                // with b05frate, a local report converts an "A" row with b04nstamt, and equal
                // sides add the amount unchanged.
                if (is(f.mode, "A") != usdReport) {
                    // The rate is checked only where it is needed, so a missing rate in a period
                    // of the report's own currency does not stop the run. The exception leaves
                    // before the commit is reached.
                    if (f.rate <= 0)
                        throw std::runtime_error(QStringLiteral("Employee %1: period %2 was paid in the other currency and "
                                                                "its exchange rate is 0, so its NSSA cannot be converted. "
                                                                "Enter the period's rate first.")
                                                     .arg(l.number)
                                                     .arg(p)
                                                     .toStdString());
                    amount = usdReport ? b05frate(amount, f.rate) : b04nstamt(amount, f.rate);
                }
                ytd += amount;
            }
            // b10cents is applied once to the finished sum, so the single periods are added
            // unrounded.
            l.ytd = b10cents(ytd);
            db.exec(QStringLiteral("update qvmaster set m1amount1 = ?, m1amount2 = ? where m1comp = ? and m1number = ?"),
                    {double(l.mtd), double(l.ytd), o.comp, key});
        }
        // Reached only after every selected employee has been updated, so one employee's failure
        // keeps the whole run from being committed.
        tx.commit();
    } catch (const DbError& e) {
        // Drops the lines gathered so far, so a caller cannot print a partial list; ok stays false
        // in the fresh result.
        r = P4cResult{};
        r.failure = e.message();
        return r;
    } catch (const std::exception& e) {
        r = P4cResult{};
        r.failure = QString::fromStdString(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

using returns::kRow;
using returns::lbl;

} // namespace

Tqvqep4cform::Tqvqep4cform() : LayoutForm(QStringLiteral("Tqvqep4c"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep1->title = QStringLiteral("NSSA P4C");
    QuickRep1->page.landscape();
}

// Can be called again: the rows are replaced and the bands cleared first, so nothing of an earlier
// run is printed twice.
void Tqvqep4cform::build(const P4cResult& res, const P4cCaptions& c)
{
    const QString mask = QStringLiteral("##,##0.00");
    // The names and the values appended below must keep the same order, because the layout's
    // elements find their values by these names.
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{"ppt", "number", "surname", "first", "nssano", "idno", "birth", "start",
                                                          "end", "mtd", "ytd"});
    for (const P4cLine& l : res.lines)
        rows_->append({l.ppt, l.number, l.surname, l.first, l.nssaNumber, l.idNumber, l.birth, l.start, l.end, double(l.mtd),
                       double(l.ytd)});
    rep::Layout& r = *QuickRep1;
    r.bands.clear();
    // The layout gets a plain pointer while the form keeps ownership, so the form must outlive any
    // printing of the layout.
    r.rows = rows_.get();
    const QDateTime now = QDateTime::currentDateTime();
    // The height of 84 holds six text lines at steps of 12, from 0 to 60, and the column headings
    // at 72.
    rep::Band& h = r.addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 84);
    h.add(lbl(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 100));
    h.add(lbl(QStringLiteral("qrlcomp"), 200, 0, c.company, 300)).bold();
    rep::Element pg;
    pg.name = QStringLiteral("qrpage");
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = 680;
    pg.width = 100;
    pg.height = kRow;
    pg.font.pointSize = 7;
    h.add(pg);
    h.add(lbl(QStringLiteral("qrltitle"), 200, 12, QStringLiteral("NSSA P4C"), 100)).bold();
    h.add(lbl(QStringLiteral("qrlchoice"), 300, 12, c.terminated ? QStringLiteral("Terminated Employees") : QStringLiteral("New Employees"), 150)).bold();
    h.add(lbl(QStringLiteral("qrlrun"), 0, 12,
              QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")), 150));
    h.add(lbl(QStringLiteral("qrlecno"), 0, 24, QStringLiteral("Employer's E.C.Number ") + c.nssaNumber, 200));
    h.add(lbl(QStringLiteral("qrladdr"), 0, 36, QStringLiteral("Employer's Address ") + c.address1, 250));
    h.add(lbl(QStringLiteral("qrladdr2"), 0, 48, c.address2, 250));
    h.add(lbl(QStringLiteral("qrladdr3"), 0, 60, c.address3, 250));
    h.add(lbl(QStringLiteral("qrlreturn"), 300, 24, QStringLiteral("Return for ") + c.payDate + QStringLiteral(" ") + res.monthName, 200));
    h.add(lbl(QStringLiteral("qrlupdates"), 520, 24, QStringLiteral("Pay Updates ") + c.updates, 100));
    h.add(lbl(QStringLiteral("qrlperiod"), 520, 36, QStringLiteral("Pay Period ") + c.period, 100));
    h.add(lbl(QStringLiteral("qrlpaydate"), 520, 48, QStringLiteral("Paydate ") + c.payDate, 100));
    h.add(lbl(QStringLiteral("qrlversion"), 680, 12, c.version, 100));
    struct Col {
        const char *caption, *field;
        double left, width;
        bool money;
    };
    // Each left edge is the previous left plus its width plus a gap of 2, for example 26 + 34 + 2
    // = 62, except the last column, which has a gap of 4. Changing a width means moving all
    // columns to its right.
    const Col cols[] = {{"Ppt", "ppt", 0, 24, false},          {"Number", "number", 26, 34, false},
                        {"Employee Surname", "surname", 62, 100, false}, {"First Name", "first", 164, 80, false},
                        {"NSSA Number", "nssano", 246, 60, false},     {"ID Number", "idno", 308, 70, false},
                        {"Date of Birth", "birth", 380, 52, false},    {"Start Date", "start", 434, 52, false},
                        {"Cessation Date", "end", 488, 56, false},     {"Total MTD Contribution", "mtd", 546, 90, true},
                        {"Total YTD NSSA", "ytd", 640, 90, true}};
    int n = 0;
    for (const Col& col : cols) {
        ++n;
        h.add(lbl(QStringLiteral("qrlcol%1").arg(n), col.left, 72, QString::fromLatin1(col.caption), col.width, col.money)).bold();
    }
    // (a band is added only once the one before it is complete: adding moves the bands)
    rep::Band& d = r.addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kRow);
    // Takes position and width from the same table as the headings, which keeps the values under
    // their captions.
    for (const Col& col : cols) {
        rep::Element e = col.money ? rep::Element::number(QStringLiteral("qrd") + QString::fromLatin1(col.field), col.left, 0,
                                                          QString::fromLatin1(col.field), mask, col.width)
                                   : rep::Element::text(QStringLiteral("qrd") + QString::fromLatin1(col.field), col.left, 0,
                                                        QString::fromLatin1(col.field), col.width);
        e.height = kRow;
        e.font.pointSize = 7;
        e.alignment = col.money ? 1 : 0;
        d.add(e);
    }
    rep::Band& s = r.addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 3 * kRow);
    rep::Element cnt = rep::Element::count(QStringLiteral("qrscount"), 0, 2, 40);
    cnt.height = kRow;
    cnt.font.pointSize = 7;
    s.add(cnt);
    s.add(lbl(QStringLiteral("qrlcount"), 42, 2, QStringLiteral("Employees Printed"), 100));
    for (const char* f : {"mtd", "ytd"}) {
        // The indexes 9 and 10 are the places of "mtd" and "ytd" in cols; a column inserted before
        // them would put the sums under the wrong headings unless these are changed too.
        const Col& col = std::string(f) == "mtd" ? cols[9] : cols[10];
        rep::Element e = rep::Element::sum(QStringLiteral("qrs") + QString::fromLatin1(f), col.left, 2, QString::fromLatin1(f), mask, col.width);
        e.height = kRow;
        e.font.pointSize = 7;
        e.alignment = 1;
        s.add(e);
    }
    s.add(lbl(QStringLiteral("qrlend"), 0, 2 + kRow + 4,
              QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
}

} // namespace qv::nssa
