/*
 * Works out the NSSA contributions and the WCIF of a company's employees over a range of periods
 * and lays them out as a printed report and a spreadsheet. runNssaByPeriod loads rates and
 * percentages first, then converts and adds up each employee's transactions through
 * byPeriodAmount, and totals the pay points last, because they need every employee's salary. Its
 * table writes are committed together at the very end. The result it returns is the sole source of
 * the figures for Tqvqgnssaform::build, which copies the lines into row sets the form owns and
 * points its two layouts at them.
 */
#include "returns/nssa/nssabyperiod.h"

#include "common/amounts.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "platform/progress.h"
#include "returns/layoutlabels.h"
#include "returns/returntext.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <array>
#include <map>
#include <stdexcept>

namespace qv::nssa {

namespace {

using returns::is;
// Councils are compared by this form of the code, so " eng" and "ENG" count as one council.
QString key(const QString& council) { return council.trimmed().toUpper(); }
// The most councils one run can hold, the company's own council included.
constexpr int kCouncilSlots = 5;

// What is known of one period. An empty mode is replaced by the company's mode in facts(); a rate
// of 0 means none was found and matters only when an amount has to be converted.
struct PeriodFacts {
    QString mode;
    long double rate = 0;
};

} // namespace

// Brings an amount into the report's currency. Modes A and B mark a period paid in US$. If the
// period is already in the wanted currency the amount comes back unchanged and the rate is not
// looked at. Otherwise a local amount is divided by the rate, so 500 at a rate of 25 gives US$ 20,
// and a US$ amount goes through b04nstamt with the rate.
long double byPeriodAmount(long double amount, const QString& mode, long double rate, bool toUsd)
{
    const bool usdPeriod = is(mode, "A") || is(mode, "B");
    if (toUsd) {
        if (usdPeriod)
            return amount;
        // The rate is tested before the amount, so a period without a rate stops the run even when
        // the amount is 0. A negative rate is refused as well.
        if (rate <= 0)
            throw std::runtime_error("the amounts are converted to US$ but the period's exchange rate is 0");
        return b10cents(amount / rate);
    }
    if (!usdPeriod)
        return amount;
    if (rate <= 0)
        throw std::runtime_error("the period is paid in US$ but its exchange rate is 0");
    return b04nstamt(amount, rate);
}

// Fills the result step by step and sets ok only after the commit. On failure the caller gets an
// otherwise empty result with the reason in failure. The progress pointer may be null.
ByPeriodResult runNssaByPeriod(Database& db, const ByPeriodOptions& o, Progress* progress)
{
    ByPeriodResult r;
    try {
        // Declared inside the try, so when an exception is thrown the transaction object is gone
        // before a catch block builds the failure result.
        RunTransaction tx(db);
        // Two queries fill this map, modes first and rates second. Either may create the entry, so
        // a period found by just one of them keeps the default for the other value.
        std::map<int, PeriodFacts> periods;
        QSqlQuery pq = db.exec(QStringLiteral("select c7period, c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' "
                                              "and c7taxyear = ?"),
                               {o.comp, o.year});
        while (pq.next())
            periods[pq.value(0).toInt()].mode = pq.value(1).toString().trimmed();
        QSqlQuery rq = db.exec(QStringLiteral("select c3period, c3crossrate from qvcodates where c3comp = ? and c3year = ?"),
                               {o.comp, o.year});
        while (rq.next())
            periods[rq.value(0).toInt()].rate = rq.value(1).isNull() ? 0 : (long double)rq.value(1).toDouble();
        // Returns a copy and looks the period up without creating it. A period that is not in the
        // map therefore gets the company's mode and a rate of 0.
        auto facts = [&](int p) {
            PeriodFacts f = periods.count(p) ? periods.at(p) : PeriodFacts{};
            if (f.mode.isEmpty())
                f.mode = o.companyMode;
            return f;
        };
        // One rate can be named on the report only when a single period is printed. It is kept for
        // a 2019 period paid in US$ whose amounts are being turned into local currency; build
        // prints it when it is above 0.
        if (o.fromPeriod == o.toPeriod && o.year == 2019 && !o.toUsd) {
            const PeriodFacts f = facts(o.fromPeriod);
            if (is(f.mode, "A") || is(f.mode, "B"))
                r.singleRate = f.rate;
        }

        std::map<QString, long double> percent;  // council (upper case) -> WCIF %
        QSqlQuery nq = db.exec(QStringLiteral("select n2nec, n2wcif from qvnec"));
        // The key ignores case and outer blanks, so of two rows that differ only in those, the one
        // read later sets the percentage.
        while (nq.next())
            percent[key(nq.value(0).toString())] = (long double)nq.value(1).toDouble();
        // A council without a percentage does not stop the run: it counts as 0 % and its code is
        // noted in missingCouncils for the caller. Both returns must be long double, since the
        // lambda's return type is deduced from them.
        auto percentOf = [&](const QString& council) {
            auto it = percent.find(key(council));
            if (it != percent.end())
                return it->second;
            if (!r.missingCouncils.contains(council.trimmed()))
                r.missingCouncils << council.trimmed();
            return 0.0L;
        };

        // This company's work rows of the last run go (the other companies' stay), and its
        // year-to-date totals are no longer the ones the ITF16 file may take.
        db.exec(QStringLiteral("delete from qvytdtotals where y10comp = ?"), {o.comp});
        // The marks of all the company's employees are cleared first, and the loop below sets them
        // again for the employees it writes. Without this an employee who drops out of the
        // selection would keep the mark of an earlier run.
        db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N', p6print = 'N' where p5comp = ?"), {o.comp});
        db.exec(QStringLiteral("update qvquest set q1flag52 = 'N' where q1comp = ?"), {o.comp});

        std::map<QString, ByPeriodPayPoint> ppts;
        // Keeps the order in which the table returned the pay points. The map cannot do that, as
        // it sorts by trimmed text: stored codes "  1", "  2" and " 10" would come out as 1, 10,
        // 2.
        std::vector<QString> pptOrder;
        // Each pay point's code as stored ("  1"), by the trimmed code the lines carry.
        std::map<QString, QString> storedPpt;
        QSqlQuery tq = db.exec(QStringLiteral("select p1ppt, p1desc, p1nssano from qvppt where p1comp = ? order by p1ppt"), {o.comp});
        while (tq.next()) {
            const QString code = tq.value(0).toString().trimmed();
            ppts[code] = ByPeriodPayPoint{code, tq.value(1).toString().trimmed(), tq.value(2).toString().trimmed()};
            pptOrder.push_back(code);
            storedPpt[code] = tq.value(0).toString();
        }
        // WCIF salary per pay point and council slot.
        std::map<QString, std::array<long double, kCouncilSlots + 1>> slotTotals;
        // The company's own council always takes slot 1, even when no employee in the selection
        // belongs to it, which leaves four slots for others. Slot s in slotTotals belongs to
        // councils[s - 1], and index 0 of the array stays unused.
        r.councils.push_back(key(o.companyCouncil));

        // The left join keeps employees who have no qvpersonal row. Their type reads as empty, so
        // the test for "N" further down does not drop them.
        QString sql = QStringLiteral("select m.m1number, m.m1ppt, m.m1name, m.m1first, m.m1nssano, m.m1idno, m.m1nec, p.p6etype "
                                     "from qvmaster m left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
                                     "where m.m1comp = ? and m.m1number <> '99999'");
        QVariantList binds{o.comp};
        // Adds a condition and its value together, so the values stay in the order of the question
        // marks. An empty bound adds neither and leaves that side of the range open. The bounds
        // are compared as text with the codes as stored, so they are passed on untrimmed.
        auto range = [&](const char* cond, const QString& v) {
            if (!v.isEmpty()) {
                sql += QString::fromLatin1(cond);
                binds << v;
            }
        };
        range(" and m.m1ppt >= ?", o.fromPpt);
        range(" and m.m1ppt <= ?", o.toPpt);
        range(" and m.m1number >= ?", o.fromEmployee);
        range(" and m.m1number <= ?", o.toEmployee);
        // This order carries through to the y10seq numbers and to the report lines. The layouts
        // group on pay point and need its lines next to each other.
        sql += QStringLiteral(" order by m.m1ppt, m.m1number");
        struct Emp {
            ByPeriodLine line;
            QString etype;
            // The keys as stored ("    9" and "9" are two employees); the line prints them trimmed.
            QString storedNumber, storedPpt;
        };
        std::vector<Emp> employees;
        QSqlQuery eq = db.exec(sql, binds);
        while (eq.next()) {
            Emp e;
            e.line.number = eq.value(0).toString().trimmed();
            e.line.ppt = eq.value(1).toString().trimmed();
            e.line.name = eq.value(2).toString().trimmed();
            e.line.first = eq.value(3).toString().trimmed();
            e.line.nssaNumber = eq.value(4).toString().trimmed();
            e.line.idNumber = eq.value(5).toString().trimmed();
            e.line.council = eq.value(6).toString().trimmed();
            e.etype = eq.value(7).toString().trimmed();
            e.storedNumber = eq.value(0).toString();
            e.storedPpt = eq.value(1).toString();
            employees.push_back(e);
        }

        int seq = 0;
        for (Emp& e : employees) {
            if (progress)
                progress->breathe();
            ByPeriodLine& l = e.line;
            // Employees of type "N" are left out completely: they get no line, no work row and no
            // place in the counts.
            if (is(e.etype, "N"))
                continue;
            // A blank choice takes every council. The comparison uses key(), so case and outer
            // blanks in either code do not matter.
            if (!o.chosenCouncil.trimmed().isEmpty() && key(l.council) != key(o.chosenCouncil))
                continue;
            long double wcifSalary = 0, insurable = 0, employee = 0, employer = 0;
            // The stored number is bound here, because the trimmed one could miss the rows or hit
            // another employee. Several rows in one period are all added.
            QSqlQuery t = db.exec(QStringLiteral("select t1period, t1netsal, t1backpaysal, t1nssai, t1nssae, t1nssac from qvtran "
                                                 "where t1comp = ? and t1number = ? and t1year = ? and t1period >= ? "
                                                 "and t1period <= ? order by t1period"),
                                  {o.comp, e.storedNumber, o.year, o.fromPeriod, o.toPeriod});
            while (t.next()) {
                const int p = t.value(0).toInt();
                const PeriodFacts f = facts(p);
                auto d = [&](int i) { return (long double)t.value(i).toDouble(); };
                // Net salary and back pay form the WCIF salary and are converted as one sum. A
                // null column reads as 0.
                long double base = d(1) + d(2), insured = d(3), ee = d(4), er = d(5);
                try {
                    // Each row is converted at its own period's rate before it is added, as a
                    // range may span different rates. Two local amounts of 100, at rates 10 and
                    // 20, give US$ 10 + 5 = 15, which no single rate applied to the total of 200
                    // would show.
                    base = byPeriodAmount(base, f.mode, f.rate, o.toUsd);
                    insured = byPeriodAmount(insured, f.mode, f.rate, o.toUsd);
                    ee = byPeriodAmount(ee, f.mode, f.rate, o.toUsd);
                    er = byPeriodAmount(er, f.mode, f.rate, o.toUsd);
                } catch (const std::runtime_error& err) {
                    // byPeriodAmount knows neither employee nor period, so its message is wrapped
                    // with both here. The new exception goes to the outer catch and ends the whole
                    // run, not just this employee.
                    throw std::runtime_error(QStringLiteral("Employee %1, period %2: %3. Enter the period's rate first.")
                                                 .arg(l.number)
                                                 .arg(p)
                                                 .arg(QString::fromLatin1(err.what()))
                                                 .toStdString());
                }
                wcifSalary += base;
                insurable += insured;
                employee += ee;
                employer += er;
            }
            // The sums pass through b10cents before the tests below, so the decisions to print and
            // to count rest on the same figures the report shows.
            l.wcifSalary = b10cents(wcifSalary);
            l.insurable = b10cents(insurable);
            l.employeeNssa = b10cents(employee);
            l.employerNssa = b10cents(employer);
            // Either share is enough, and a negative amount, such as a correction, counts too.
            l.paysNssa = l.employeeNssa != 0 || l.employerNssa != 0;
            // Only a salary above 0 counts for the WCIF. An employee with a zero or negative
            // salary still gets a line if NSSA was paid, but adds nothing to the slot totals or
            // the WCIF count. With neither, the employee is skipped.
            const bool marked = l.wcifSalary > 0;
            if (!marked && !l.paysNssa)
                continue;
            ByPeriodPayPoint& pp = ppts[l.ppt];
            if (pp.ppt.isEmpty()) {  // a pay point missing from the list still gets its totals
                pp.ppt = l.ppt;
                pptOrder.push_back(l.ppt);
                storedPpt[l.ppt] = e.storedPpt;
            }
            if (marked) {
                // The percentage is stored as a whole figure, hence the division by 100: a salary
                // of 2000 at 1.25 gives 25.
                l.wcif = b10cents(l.wcifSalary * percentOf(l.council) / 100);
                const QString council = key(l.council);
                // Slots count from 1, so 0 can stand for a council not met so far in this run.
                int slot = 0;
                for (size_t s = 0; s < r.councils.size(); ++s)
                    if (r.councils[s] == council)
                        slot = int(s) + 1;
                if (slot == 0) {
                    // The array has room for slots 1 to 5 only, so this test must come before the
                    // council is added. With the company's own council and four others already
                    // held, the next new one ends the run and nothing is committed.
                    if (int(r.councils.size()) >= kCouncilSlots)
                        throw std::runtime_error(QStringLiteral("Employee %1 belongs to council %2, a sixth council: the "
                                                                "report holds the WCIF of five councils at most")
                                                     .arg(l.number, l.council)
                                                     .toStdString());
                    r.councils.push_back(council);
                    slot = int(r.councils.size());
                }
                // Salaries are collected here, not WCIF amounts; the percentage is applied per
                // council after the loop. A new map entry starts with all its slots at 0.
                slotTotals[l.ppt][size_t(slot)] += l.wcifSalary;
                ++pp.wcifEmployees;
            }
            // Counts every line written. The WCIF and NSSA counts are each a part of it and may
            // overlap, as one employee can be in both.
            ++pp.printed;
            if (l.paysNssa) {
                ++pp.payingNssa;
                ++r.payingNssa;
            }
            // Raised only for employees that are written, so the numbers run from 1 without gaps.
            ++seq;
            // The column names do not tell what they hold: a1amt takes the WCIF salary, a1qty the
            // insurable earnings, a2amt the employee's share, a2qty the employer's share, d1amt
            // both shares together and d2amt the WCIF. Anything that reads this table depends on
            // that mapping.
            db.exec(QStringLiteral("insert into qvytdtotals (y10comp, y10number, y10seq, y10ppt, y10a1amt, y10a1qty, y10a2amt, "
                                   "y10a2qty, y10d1amt, y10d2amt) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {o.comp, e.storedNumber, seq, e.storedPpt, double(l.wcifSalary), double(l.insurable), double(l.employeeNssa),
                     double(l.employerNssa), double(l.employeeNssa + l.employerNssa), double(l.wcif)});
            QSqlQuery u = db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Y', p6print = 'Y', p6total1 = ?, p6total2 = ? "
                                                 "where p5comp = ? and p5number = ?"),
                                  {double(l.employeeNssa + l.employerNssa), double(l.wcif), o.comp, e.storedNumber});
            // The new row carries the keys as stored, so that the update above finds it in the
            // next run, and the name is cut to 30 characters.
            if (u.numRowsAffected() == 0)  // the print row is made when it is missing
                db.exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p6print, p6total1, "
                                       "p6total2) values (?, ?, ?, ?, 'Y', 'Y', ?, ?)"),
                        {o.comp, e.storedPpt, e.storedNumber, l.name.left(30), double(l.employeeNssa + l.employerNssa), double(l.wcif)});
            r.lines.push_back(l);
        }

        // The pay points' WCIF: each council's WCIF salary at that council's percentage.
        db.exec(QStringLiteral("update qvppt set p1print = 'N', p1count1 = 0, p1count2 = 0, p1total1 = 0, p1total2 = 0, "
                               "p1btotal1 = 0 where p1comp = ?"),
                {o.comp});
        for (const QString& code : pptOrder) {
            ByPeriodPayPoint& pp = ppts[code];
            long double salary = 0;
            // A pay point whose employees have no WCIF salary has no entry here and keeps a WCIF
            // of 0.
            if (auto it = slotTotals.find(code); it != slotTotals.end())
                for (size_t s = 1; s <= r.councils.size(); ++s) {
                    // Passing over empty slots also keeps percentOf from noting a council as
                    // missing when nobody at this pay point has a salary under it, such as the
                    // company's own council in slot 1.
                    if (it->second[s] == 0)
                        continue;
                    // The percentage is taken on the council's summed salary: 1000 and 3000 at
                    // 1.25 give 50. On the lines b10cents is applied to each employee's share
                    // instead, so the lines' WCIF need not add up to exactly this figure.
                    pp.wcif += b10cents(it->second[s] * percentOf(r.councils[s - 1]) / 100);
                    salary += it->second[s];
                }
            // Built from the pay points' figures, so the company's WCIF always equals the sum of
            // the pay point footers.
            r.companyWcif += pp.wcif;
            // A pay point without lines keeps the 'N' and the zeros set just above and does not
            // reach the result.
            if (pp.printed == 0)
                continue;
            // Filled only when the report is converted to US$; otherwise the column is written as
            // 0.
            pp.usdWcifSalary = o.toUsd ? salary : 0;
            db.exec(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = ?, p1count2 = ?, p1total1 = ?, p1total2 = ?, "
                                   "p1btotal1 = ? where p1comp = ? and p1ppt = ?"),
                    {pp.printed, pp.payingNssa, double(pp.wcif), double(salary), double(pp.usdWcifSalary), o.comp, storedPpt[code]});
            r.payPoints.push_back(pp);
        }
        // The last step that can touch the tables. Any exception before it skips the commit.
        tx.commit();
    } catch (const DbError& e) {
        // The partly filled result is thrown away, so a caller never sees lines or totals of a run
        // that was not committed.
        r = ByPeriodResult{};
        r.failure = e.message();
        return r;
    } catch (const std::exception& e) {
        r = ByPeriodResult{};
        r.failure = QString::fromStdString(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

// ---------------------------------------------------------------------------------------------
// The layouts
// ---------------------------------------------------------------------------------------------

namespace {

using returns::kRow;
// The names belong to the values by position: the append in build must supply its 17 values in
// exactly this order, and the layouts then ask for them by name.
const QStringList kByPeriodFields = {QStringLiteral("ppt"),       QStringLiteral("pptdesc"),   QStringLiteral("number"),
                                     QStringLiteral("name"),      QStringLiteral("first"),     QStringLiteral("nssano"),
                                     QStringLiteral("idno"),      QStringLiteral("wcifsal"),   QStringLiteral("insurable"),
                                     QStringLiteral("empnssa"),   QStringLiteral("compnssa"),  QStringLiteral("totnssa"),
                                     QStringLiteral("wcif"),      QStringLiteral("pptwcif"),   QStringLiteral("pptnssacount"),
                                     QStringLiteral("pptwcifcount"), QStringLiteral("pptnssano")};

using returns::lbl;

// The mask decides the kind of element: with one the field is a number with alignment 1, without
// one it is plain text.
rep::Element fld(const QString& name, double left, double top, const QString& field, double width, const QString& mask = {})
{
    rep::Element e = mask.isEmpty() ? rep::Element::text(name, left, top, field, width)
                                     : rep::Element::number(name, left, top, field, mask, width);
    e.height = kRow;
    e.font.pointSize = 7;
    if (!mask.isEmpty())
        e.alignment = 1;
    return e;
}

// Adds a row field up and is used in both the pay point footers and the summaries. It suits fields
// that belong to one employee, not pay point figures that are repeated on every line.
rep::Element total(const QString& name, double left, double top, const QString& field, double width, const QString& mask)
{
    rep::Element e = rep::Element::sum(name, left, top, field, mask, width);
    e.height = kRow;
    e.font.pointSize = 7;
    e.alignment = 1;
    return e;
}

} // namespace

// Makes the two layouts without bands or rows; build has to run before either can be printed.
Tqvqgnssaform::Tqvqgnssaform() : LayoutForm(QStringLiteral("Tqvqgnssa"))
{
    QuickRep1 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    QuickRep2 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    QuickRep1->title = QuickRep2->title = QStringLiteral("NSSA Report  by Period");
    QuickRep1->page.landscape();
}

// Can be called again on the same form: the row sets are replaced and each layout's bands are
// cleared before they are added anew.
void Tqvqgnssaform::build(const ByPeriodResult& res, const ByPeriodCaptions& c)
{
    // Holds pointers into res.payPoints, which stays unchanged during the call. The map is not
    // kept afterwards.
    std::map<QString, const ByPeriodPayPoint*> ppt;
    for (const ByPeriodPayPoint& p : res.payPoints)
        ppt[p.ppt] = &p;
    // Called once for each layout, so that the two never share a row set.
    auto fill = [&]() {
        auto rows = std::make_unique<rep::MemoryRows>(kByPeriodFields);
        for (const ByPeriodLine& l : res.lines) {
            const ByPeriodPayPoint* p = ppt.count(l.ppt) ? ppt.at(l.ppt) : nullptr;
            // The pay point's own figures are repeated on each of its lines, so a footer can show
            // them as a plain field. Summing them would be wrong: three lines with a pay point
            // WCIF of 50 would show 150. An unknown pay point gives blanks and zeros.
            rows->append({l.ppt, p ? p->desc : QString(), l.number, l.name, l.first, l.nssaNumber, l.idNumber,
                          double(l.wcifSalary), double(l.insurable), double(l.employeeNssa), double(l.employerNssa),
                          double(l.employeeNssa + l.employerNssa), double(l.wcif), p ? double(p->wcif) : 0.0,
                          p ? p->payingNssa : 0, p ? p->wcifEmployees : 0, p ? p->nssaNumber : QString()});
        }
        return rows;
    };
    rows1_ = fill();
    rows2_ = fill();
    int wcifEmployees = 0;
    for (const ByPeriodPayPoint& p : res.payPoints)
        wcifEmployees += p.wcifEmployees;
    const QString mask = c.amountMask;
    const QString sheetMask = QStringLiteral("##0.00");
    // Printing totals only also hides the two salary columns, in the headings and totals as well
    // as in the lines.
    const bool salaries = c.salaries && !c.totalsOnly;
    QString councilLine;
    if (c.councilCode.isEmpty()) {
        councilLine = QStringLiteral("All NECs Printed");
    } else {
        councilLine = c.councilCode + QStringLiteral(" ") + c.councilName + QStringLiteral("   WCIF %age ")
                      + QString::number(double(c.councilPercent), 'f', 2);
    }
    QString councilsCount;
    // Names the councils only when no single one was chosen and the run holds more than one, for
    // example "There are 2 NECs ENG & TRN". The company's own council comes first in the list,
    // even if no printed employee belongs to it.
    if (c.councilCode.isEmpty() && res.councils.size() > 1) {
        councilsCount = QStringLiteral("There are ") + QString::number(res.councils.size()) + QStringLiteral(" NECs ");
        for (size_t i = 0; i < res.councils.size(); ++i)
            councilsCount += (i ? QStringLiteral(" & ") : QString()) + res.councils[i];
    }
    const QDateTime now = QDateTime::currentDateTime();

    // ---- printed ----
    {
        rep::Layout& r = *QuickRep1;
        r.bands.clear();
        r.rows = rows1_.get();
        rep::Band& h = r.addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 60);
        h.add(lbl(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120));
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
        h.add(lbl(QStringLiteral("qrltitle"), 200, 12, QStringLiteral("NSSA Report  by Period"), 200)).bold();
        h.add(lbl(QStringLiteral("qrlrun"), 0, 12,
                  QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                      + now.toString(QStringLiteral("HH:mm")),
                  150));
        h.add(lbl(QStringLiteral("qrlfrom"), 420, 12, c.range, 220));
        h.add(lbl(QStringLiteral("qrlyear"), 680, 12, c.year, 100));
        h.add(lbl(QStringLiteral("qrlupdates"), 420, 24, c.updates, 120));
        h.add(lbl(QStringLiteral("qrlversion"), 680, 24, c.version, 100));
        // The plus binds tighter than the choice, so the company's number is added only to the
        // second caption. With pay point numbers, each group header shows its own number instead.
        h.add(lbl(QStringLiteral("qrlnssano"), 0, 24,
                  c.payPointNssa ? QStringLiteral("Pay Point NSSA No") : QStringLiteral("Company NSSA No ") + c.companyNssa, 200));
        h.add(lbl(QStringLiteral("qrlnec"), 200, 24, councilLine, 220));
        if (res.singleRate > 0)
            h.add(lbl(QStringLiteral("qrlrate"), 0, 36,
                      QStringLiteral("US$ Rate Used = ") + formatFloat(res.singleRate, QStringLiteral("#,##0.####")), 200));
        if (c.totalsOnly)
            h.add(lbl(QStringLiteral("qrltotonly"), 200, 36, QStringLiteral("Only Totals Printed"), 200));
        if (c.usd)
            h.add(lbl(QStringLiteral("qrlusd"), 420, 36, QStringLiteral("Amounts in US$"), 150));
        // The left edges and widths match those of the fields in the detail band below, so a
        // column has to be moved in both places.
        const struct {
            const char* caption;
            double left, width;
            bool right, money;
        } cols[] = {{"Number", 0, 36, false, false},        {"Employee Name", 38, 100, false, false},
                    {"First Name", 140, 80, false, false},   {"NSSA Number", 222, 60, false, false},
                    {"ID Number", 284, 70, false, false},    {"WCIF Salary", 356, 70, true, true},
                    {"Insurable Earnings", 428, 70, true, true}, {"Employee Contribution", 500, 70, true, true},
                    {"Company Contribution", 572, 70, true, true}, {"Total", 644, 70, true, true}};
        int n = 0;
        for (const auto& col : cols) {
            rep::Element& e = h.add(lbl(QStringLiteral("qrlcol%1").arg(++n), col.left, 48, QString::fromLatin1(col.caption), col.width, col.right));
            e.font.bold = true;
            // Columns 6 and 7 are the WCIF salary and the insurable earnings. The test goes by
            // position, so a column added before them shifts these numbers.
            if (n == 6 || n == 7)
                e.enabled = salaries;
        }

        rep::Band& g = r.addBand(QStringLiteral("dtbppt"), rep::BandKind::GroupHeader, kRow + 2);
        g.groupField = QStringLiteral("ppt");
        g.add(fld(QStringLiteral("qrdppt"), 0, 0, QStringLiteral("ppt"), 36)).bold();
        g.add(fld(QStringLiteral("qrdpptdesc"), 38, 0, QStringLiteral("pptdesc"), 180)).bold();
        rep::Element& pn = g.add(fld(QStringLiteral("qrdpptnssano"), 222, 0, QStringLiteral("pptnssano"), 120));
        pn.enabled = c.payPointNssa;

        rep::Band& d = r.addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kRow);
        // Only the band is switched off. The row set stays complete, because the group header, the
        // footers and the totals draw on the same rows.
        d.enabled = !c.totalsOnly;
        d.add(fld(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 36));
        d.add(fld(QStringLiteral("qrdname"), 38, 0, QStringLiteral("name"), 100));
        d.add(fld(QStringLiteral("qrdfirst"), 140, 0, QStringLiteral("first"), 80));
        d.add(fld(QStringLiteral("qrdnssano"), 222, 0, QStringLiteral("nssano"), 60));
        d.add(fld(QStringLiteral("qrdidno"), 284, 0, QStringLiteral("idno"), 70));
        d.add(fld(QStringLiteral("qrdwcifsal"), 356, 0, QStringLiteral("wcifsal"), 70, mask)).enabled = salaries;
        d.add(fld(QStringLiteral("qrdinsurable"), 428, 0, QStringLiteral("insurable"), 70, mask)).enabled = salaries;
        d.add(fld(QStringLiteral("qrdempnssa"), 500, 0, QStringLiteral("empnssa"), 70, mask));
        d.add(fld(QStringLiteral("qrdcompnssa"), 572, 0, QStringLiteral("compnssa"), 70, mask));
        d.add(fld(QStringLiteral("qrdtotnssa"), 644, 0, QStringLiteral("totnssa"), 70, mask));

        rep::Band& f = r.addBand(QStringLiteral("pptfooter"), rep::BandKind::GroupFooter, 3 * kRow + 6);
        // Ties the footer to its group header by name, so the two strings must stay the same.
        f.footerOf = QStringLiteral("dtbppt");
        f.add(lbl(QStringLiteral("qrlpptot"), 0, 2, QStringLiteral("Pay Point Totals"), 100)).bold();
        f.add(total(QStringLiteral("qrspwcifsal"), 356, 2, QStringLiteral("wcifsal"), 70, mask)).enabled = salaries;
        f.add(total(QStringLiteral("qrspinsurable"), 428, 2, QStringLiteral("insurable"), 70, mask)).enabled = salaries;
        f.add(total(QStringLiteral("qrspempnssa"), 500, 2, QStringLiteral("empnssa"), 70, mask));
        f.add(total(QStringLiteral("qrspcompnssa"), 572, 2, QStringLiteral("compnssa"), 70, mask));
        f.add(total(QStringLiteral("qrsptotnssa"), 644, 2, QStringLiteral("totnssa"), 70, mask));
        f.add(lbl(QStringLiteral("qrlpcount"), 0, 2 + kRow, QStringLiteral("Employees Printed"), 80));
        rep::Element cnt = rep::Element::count(QStringLiteral("qrspcount"), 82, 2 + kRow, 40);
        cnt.height = kRow;
        cnt.font.pointSize = 7;
        f.add(cnt);
        f.add(lbl(QStringLiteral("qrlpwcifcap"), 140, 2 + kRow, QStringLiteral("Total for Workmen's Comp"), 110));
        f.add(fld(QStringLiteral("qrdpptwcif"), 250, 2 + kRow, QStringLiteral("pptwcif"), 70, mask));
        // With several councils in one report no single percentage explains the amount, so the
        // caption is left empty.
        f.add(lbl(QStringLiteral("qrlpwcifpc"), 330, 2 + kRow,
                  c.councilCode.isEmpty() && res.councils.size() > 1
                      ? QString()
                      : QStringLiteral("Workmens Comp ") + QString::number(double(c.councilPercent), 'f', 2) + QStringLiteral("%"),
                  110));
        f.add(lbl(QStringLiteral("qrlpnssacap"), 0, 2 + 2 * kRow, QStringLiteral("Employees Paying NSSA"), 100));
        f.add(fld(QStringLiteral("qrdpptnssacount"), 100, 2 + 2 * kRow, QStringLiteral("pptnssacount"), 30, QStringLiteral("0")));
        f.add(lbl(QStringLiteral("qrlpwcifemp"), 140, 2 + 2 * kRow, QStringLiteral("WCIF Employees"), 80));
        f.add(fld(QStringLiteral("qrdpptwcifcount"), 220, 2 + 2 * kRow, QStringLiteral("pptwcifcount"), 30, QStringLiteral("0")));

        rep::Band& s = r.addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 6 * kRow + 10);
        s.add(lbl(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 100)).bold();
        s.add(total(QStringLiteral("qrswcifsal"), 356, 2, QStringLiteral("wcifsal"), 70, mask)).enabled = salaries;
        s.add(total(QStringLiteral("qrsinsurable"), 428, 2, QStringLiteral("insurable"), 70, mask)).enabled = salaries;
        s.add(total(QStringLiteral("qrsempnssa"), 500, 2, QStringLiteral("empnssa"), 70, mask));
        s.add(total(QStringLiteral("qrscompnssa"), 572, 2, QStringLiteral("compnssa"), 70, mask));
        s.add(total(QStringLiteral("qrstotnssa"), 644, 2, QStringLiteral("totnssa"), 70, mask));
        long double nssa = 0;
        for (const ByPeriodLine& l : res.lines)
            nssa += l.employeeNssa + l.employerNssa;
        s.add(lbl(QStringLiteral("qrltotnssacap"), 0, 2 + kRow, QStringLiteral("Total NSSA"), 100));
        s.add(lbl(QStringLiteral("qrltotnssa"), 100, 2 + kRow, formatFloat(nssa, mask), 80, true));
        s.add(lbl(QStringLiteral("qrlwcifcap"), 0, 2 + 2 * kRow, QStringLiteral("Total for Workmen's Comp"), 110));
        // The WCIF comes from the result and not from a sum over the lines, which keeps it equal
        // to the total of the pay point footers above.
        s.add(lbl(QStringLiteral("qrlwcifamt"), 110, 2 + 2 * kRow, formatFloat(res.companyWcif, mask), 70, true));
        s.add(lbl(QStringLiteral("qrlnssacountcap"), 0, 2 + 3 * kRow, QStringLiteral("Employees Paying NSSA"), 100));
        s.add(lbl(QStringLiteral("qrlnssacount"), 100, 2 + 3 * kRow, QString::number(res.payingNssa), 30));
        s.add(lbl(QStringLiteral("qrlwcifempcap"), 140, 2 + 3 * kRow, QStringLiteral("WCIF Employees"), 80));
        s.add(lbl(QStringLiteral("qrlwcifemp"), 220, 2 + 3 * kRow, QString::number(wcifEmployees), 30));
        s.add(lbl(QStringLiteral("qrlnecs"), 0, 2 + 4 * kRow, councilsCount, 400));
        s.add(lbl(QStringLiteral("qrlend"), 0, 2 + 5 * kRow,
                  QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
    }

    // ---- spreadsheet ----
    {
        rep::Layout& r = *QuickRep2;
        r.bands.clear();
        r.rows = rows2_.get();
        rep::Band& t = r.addBand(QStringLiteral("TitleBand"), rep::BandKind::Title, 2 * kRow);
        // These captions, the left edges and the field names further down run in parallel, 12
        // entries each. A new column needs an entry in all three and a higher limit in the loops.
        const char* heads[] = {"Pay Point", "Pay Point Name", "Number", "Name", "NSSA Number", "ID Number", "WCIF Salary",
                               "Insurable", "Employee", "Company", "Total NSSA", "WCIF"};
        const double lefts[] = {0, 40, 140, 180, 300, 360, 440, 500, 560, 620, 680, 740};
        // The title row's cells stand in the columns of the lines.
        t.add(lbl(QStringLiteral("qrlprog1"), lefts[0], 0, QStringLiteral("Quorin"), 38));
        t.add(lbl(QStringLiteral("qrlcomp1"), lefts[1], 0, c.company, 98));
        t.add(lbl(QStringLiteral("qrltitle1"), lefts[2], 0, QStringLiteral("NSSA Report  by Period"), 38));
        t.add(lbl(QStringLiteral("qredate"), lefts[3], 0, c.range, 118));
        t.add(lbl(QStringLiteral("qreversion"), lefts[4], 0, c.version, 58));
        for (int i = 0; i < 12; ++i)
            t.add(lbl(QStringLiteral("qrecol%1").arg(i + 1), lefts[i], kRow, QString::fromLatin1(heads[i]), 58));
        // Has no height and no elements. It is there to form the pay point group that the footer
        // below closes.
        rep::Band& g = r.addBand(QStringLiteral("dtbppt2"), rep::BandKind::GroupHeader, 0);
        g.groupField = QStringLiteral("ppt");
        rep::Band& d = r.addBand(QStringLiteral("DetailBand2"), rep::BandKind::Detail, kRow);
        const char* fields[] = {"ppt", "pptdesc", "number", "name", "nssano", "idno", "wcifsal", "insurable", "empnssa",
                                "compnssa", "totnssa", "wcif"};
        // The first six columns, up to the ID number, are text; from index 6 on they are amounts
        // in the plain sheet mask, which has no thousands separator.
        for (int i = 0; i < 12; ++i)
            d.add(fld(QStringLiteral("qre%1").arg(i + 1), lefts[i], 0, QString::fromLatin1(fields[i]), 58, i >= 6 ? sheetMask : QString()));
        rep::Band& f = r.addBand(QStringLiteral("pptfooter2"), rep::BandKind::GroupFooter, kRow);
        f.footerOf = QStringLiteral("dtbppt2");
        f.add(lbl(QStringLiteral("qrepptot"), 40, 0, QStringLiteral("Pay Point Totals"), 98));
        // Totals the same six amount columns. The last one adds up the WCIF of the lines, whereas
        // the printed report shows the pay point's own figure.
        for (int i = 6; i < 12; ++i)
            f.add(total(QStringLiteral("qrep%1").arg(i + 1), lefts[i], 0, QString::fromLatin1(fields[i]), 58, sheetMask));
        rep::Band& s = r.addBand(QStringLiteral("SummaryBand2"), rep::BandKind::Summary, kRow);
        s.add(lbl(QStringLiteral("qrecotot"), 40, 0, QStringLiteral("Company Totals"), 98));
        for (int i = 6; i < 12; ++i)
            s.add(total(QStringLiteral("qrec%1").arg(i + 1), lefts[i], 0, QString::fromLatin1(fields[i]), 58, sheetMask));
    }
}

} // namespace qv::nssa
