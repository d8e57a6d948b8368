// The time clocks' exports (EziTime, Baztech, Time Link): layouts of their own on the import frame.
#include "input/timeclock.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/importjob.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qv::import {

namespace {

using Rows = std::vector<std::pair<int, int>>;   // (line, code) of an employee's earnings

const QString kNoFreeLine = QStringLiteral("no free earnings line for overtime code ");

// The fields of a clock's CSV line as the shared reader cuts them (an empty last field counted).
int csvFields(const QString& line)
{
    const QChar sep = ctx().p7flag109 == QLatin1String("B") ? QLatin1Char(' ') : QLatin1Char(',');
    return int(line.count(sep)) + 1;
}

// A line with fewer fields than its layout is cut short: its missing figures would read as 0 and
// make the employee present for the whole period. False (the line refused) when it is.
bool wholeLine(int fields, int layoutFields, const QString& layout, Plan& p)
{
    if (fields >= layoutFields) return true;
    p.refuse(QStringLiteral("the line holds %1 of the %2 fields of a %3 line (it is cut short)").arg(fields).arg(layoutFields).arg(layout));
    return false;
}

// The columns of an EziTime line: its last figure, the overtime at 2, ends in column 48.
constexpr int kEziColumns = 48;

bool unitsDiffer()
{
    const Context& c = ctx();
    return c.c2timehd != c.c2otimehd;
}

// Refused once, before the file is read: the clock's time cannot be turned into the pay's unit.
QString unitRefusal()
{
    return unitsDiffer() && ctx().c2hpday <= 0 ? kHoursPerDay : QString();
}

// Overtime hours at a rate multiplier as an amount in the normal-time unit, in cents.
long double overtimeAmount(long double rate, long double hours, long double times)
{
    const Context& c = ctx();
    long double amt = rate * hours * times;
    if (unitsDiffer()) {
        if (c.c2otimehd == QLatin1String("D"))
            amt *= c.c2hpday;
        else if (c.c2hpday > 0)
            amt /= c.c2hpday;
    }
    return b10cents(amt);
}

void loadRows(const QString& comp, QHash<QString, Rows>& into)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select E2NUMBER, E2SEQ, E2ALLOW from QVEARN where E2COMP = ? order by E2NUMBER, E2SEQ"), {comp});
    while (q.next()) {
        QString number = q.value(0).toString();
        while (number.size() > 5 && number.endsWith(QLatin1Char(' '))) number.chop(1);
        into[number].emplace_back(q.value(1).toInt(), q.value(2).toInt());
    }
}

void dropClockCode(Rows& rows, int code, int upTo)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == code && r.first <= upTo; }), rows.end());
}

// The lowest free line from 1 to `limit` (0 when all are taken), skipping `taken` too.
int freeLine(const Rows& rows, int limit, int taken = 0)
{
    for (int seq = 1; seq <= limit; ++seq) {
        if (seq == taken) continue;
        if (std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.first == seq; })) return seq;
    }
    return 0;
}

struct NewLine {
    int seq, code;
    double qty, amt;
};

// The earnings work of one employee: his lines of `dropped` codes (up to line `upTo`) deleted,
// then the new lines inserted; the employee's cost centre and pay point stamped as the pay screens do.
std::function<void(Database&)> earningsWrite(const QString& comp, const Employee& e, QList<int> dropped, int upTo, std::vector<NewLine> lines)
{
    const QString number = e.number, cost = e.cost, ppt = e.ppt;
    return [=](Database& db) {
        for (int code : dropped)
            db.exec(QStringLiteral("delete from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW = ? and E2SEQ <= ?"), {comp, number, code, upTo});
        for (const NewLine& l : lines)
            db.exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT, E2COST, E2PPT, E2CURR) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, 'Y')"),
                    {comp, number, l.seq, l.code, l.qty, l.amt, cost, ppt});
    };
}

// An amount field of a clock's CSV line: empty reads 0; false (the line refused) when it is not a
// plain number or is below nought.
bool figure(const QString& t, const QString& what, Plan& p, long double& v)
{
    v = 0;
    if (t.isEmpty()) return true;
    const auto n = plainNumber(t);
    if (!n) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is not a plain number"));
        return false;
    }
    // A clock gives no time below nought: a negative figure would become a negative earnings line
    // or a short time longer than the days on file.
    if (*n < 0) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" is negative: a clock gives no time below nought"));
        return false;
    }
    v = *n;
    return true;
}

// ---- EziTime and Baztech ----

struct ClockState {
    ClockOptions opt;
    bool furniture = false;
    QHash<QString, QString> grades;   // employee -> grade
    QHash<QString, double> usdPortion;   // grade -> US$ portion
    QSet<int> allowCodes;             // allowance codes on file
};

struct ClockFigures {
    long double worked = 0, ot1 = 0, ot2 = 0, further = 0, stime = 0;
};

void clockLine(ClockState& st, Job& job, LineFields& f, Plan& p)
{
    const Context& c = ctx();
    const bool ezi = st.opt.layout == ClockLayout::EziTime;
    ClockFigures x;
    QString numberField;
    if (ezi) {
        const QString line = f.rest();
        numberField = line.mid(5, 5).trimmed();
        if (numberField.isEmpty()) return;
        p.employee = numberField;
        // A figure cut off by the line's end would read as fewer hours (or none) than clocked.
        if (line.size() < kEziColumns)
            return p.refuse(QStringLiteral("the line has %1 of the %2 columns of an EziTime line (it is cut short)").arg(line.size()).arg(kEziColumns));
        const std::pair<int, long double*> cols[] = {{13, &x.worked}, {25, &x.ot1}, {37, &x.ot2}};
        static const char* const names[] = {"normal time", "overtime at 1.5", "overtime at 2"};
        for (int i = 0; i < 3; ++i) {
            const QString t = line.mid(cols[i].first, 11);
            const auto v = clockTime(t);
            if (!v) return p.refuse(QString::fromLatin1(names[i]) + QLatin1Char(' ') + quotedText(t.trimmed()) + QStringLiteral(" is not hours and minutes"));
            *cols[i].second = *v;
        }
    } else {
        const int fields = csvFields(f.rest());
        f.next();
        numberField = f.next();
        const QString surname = f.next(), first = f.next();
        const QString w = f.next(), o1 = f.next(), o2 = f.next(), fu = f.next(), stime = f.next();
        if (numberField.isEmpty()) return;
        p.employee = numberField;
        if (!wholeLine(fields, 9, QStringLiteral("Baztech"), p)) return;
        if (!figure(w, QStringLiteral("days worked"), p, x.worked) || !figure(o1, QStringLiteral("overtime at 1.5"), p, x.ot1)
            || !figure(o2, QStringLiteral("overtime at 2"), p, x.ot2) || !figure(fu, QStringLiteral("further time"), p, x.further)
            || !figure(stime, QStringLiteral("short time"), p, x.stime))
            return;
    }
    const Employee* e = lineEmployee(job, numberField, p);
    if (!e) return;

    // The worked time in the normal-time unit (the run is refused when it cannot be turned).
    long double converted = x.worked;
    if (unitsDiffer()) converted = c.c2otimehd == QLatin1String("H") ? x.worked / c.c2hpday : x.worked * c.c2hpday;
    long double days = x.worked, stime = 0;
    const bool setShortTime = st.opt.showShortTime;
    if (setShortTime) {
        // Time clocked above the normal time is no short time: a negative one would pay it as a
        // negative deduction.
        stime = ezi ? std::max<long double>(0, c.c2normaltime - converted) : x.stime;
        days = c.c2normaltime;
    }

    QList<int> dropped;
    std::vector<NewLine> lines;
    const bool overtime = x.ot1 != 0 || x.ot2 != 0 || x.further != 0 || stime != 0;
    if (overtime) {
        Rows& rows = job.earn[e->number];
        if (ezi) {
            // The automatic allowances are worked out again by pay generation.
            for (int code : {c.p7acode1, c.p7acode2, c.p7acode3, c.p7acode4})
                if (code > 0 && !dropped.contains(code)) {
                    dropped << code;
                    dropClockCode(rows, code, 20);
                }
        }
        struct Part {
            int code;
            long double hours, amount;
        };
        std::vector<Part> parts;
        if (st.furniture) {
            // Both figures in one line of code 1, at the US$ portion of the employee's own grade per pay period.
            const int periods = c.periodsinyear;
            const long double rate = periods == 0 ? 0 : st.usdPortion.value(st.grades.value(e->number)) / periods;
            parts.push_back({1, x.ot1 + x.ot2, overtimeAmount(rate, x.ot1, 1.5L) + overtimeAmount(rate, x.ot2, 2)});
        } else {
            parts.push_back({st.opt.code1, x.ot1, overtimeAmount(e->rate, x.ot1, 1.5L)});
            parts.push_back({st.opt.code2, x.ot2, overtimeAmount(e->rate, x.ot2, 2)});
        }
        for (const Part& part : parts) {
            if (part.hours != 0 && (part.code <= 0 || !st.allowCodes.contains(part.code)))
                return p.refuse(QStringLiteral("overtime code %1 is not an allowance code of the company").arg(part.code));
            if (!dropped.contains(part.code)) dropped << part.code;
            dropClockCode(rows, part.code, 20);
            lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const NewLine& l) { return l.code == part.code; }), lines.end());
            if (part.hours == 0) continue;
            const int seq = freeLine(rows, 20);
            if (seq == 0) return p.refuse(kNoFreeLine + QString::number(part.code));
            rows.emplace_back(seq, part.code);
            lines.push_back({seq, part.code, double(part.hours), double(part.amount)});
        }
    }
    const QString comp = job.comp, number = e->number, ppt = e->ppt;
    const double d = double(days), s = double(stime);
    auto earn = overtime ? earningsWrite(comp, *e, dropped, 20, lines) : std::function<void(Database&)>();
    p.writes([=](Database& db) {
        if (setShortTime)
            db.exec(QStringLiteral("update QVMASTER set M1DAYS = ?, M1STIME = ?, M1ABSENT = 'N' where M1COMP = ? and M1NUMBER = ?"), {d, s, comp, number});
        else
            db.exec(QStringLiteral("update QVMASTER set M1DAYS = ?, M1ABSENT = 'N' where M1COMP = ? and M1NUMBER = ?"), {d, comp, number});
        db.exec(QStringLiteral("update QVPMASTER set P5DAYS = ?, P5ABSENT = 'N' where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"), {d, comp, ppt, number});
        if (earn) earn(db);
    });
}

// Every employee not gone before this tax year: absent, no days.
void markAllAbsent(const QString& comp, Database& db)
{
    const int lastYear = ctx().c2taxyear - 1;
    db.exec(QStringLiteral("update QVMASTER set M1ABSENT = 'Y', M1DAYS = 0 where M1COMP = ? and (coalesce(M1ENDYR, 0) = 0 or M1ENDYR > ?)"), {comp, lastYear});
    db.exec(QStringLiteral("update QVPMASTER set P5ABSENT = 'Y', P5DAYS = 0 where P5COMP = ? and (coalesce(P5ENDYR, 0) = 0 or P5ENDYR > ?)"), {comp, lastYear});
}

// ---- Time Link ----

struct LinkState {
    QSet<QString> found;   // employees the file writes
};

bool linkFigure(const QString& t, const QString& what, Plan& p, long double& v)
{
    if (!figure(t, what, p, v)) return false;
    const int point = t.indexOf(QLatin1Char('.'));
    if (point >= 0 && t.size() - point - 1 > 2) {
        p.refuse(what + QLatin1Char(' ') + quotedText(t) + QStringLiteral(" has more than two decimals"));
        return false;
    }
    return true;
}

void linkLine(LinkState& st, Job& job, LineFields& f, Plan& p)
{
    const int fields = csvFields(f.rest());
    const QString numberField = f.next();
    f.next();
    f.next();
    const QString dayField = f.next(), o1 = f.next(), o2 = f.next();
    if (numberField.isEmpty()) return;
    const auto key = employeeKey(numberField);
    if (key && *key == QLatin1String("  999")) return;   // the clock's own line
    long double clocked = 0, ot1 = 0, ot2 = 0;
    p.employee = numberField;
    if (!wholeLine(fields, 6, QStringLiteral("Time Link"), p)) return;
    if (!linkFigure(dayField, QStringLiteral("days"), p, clocked) || !linkFigure(o1, QStringLiteral("overtime at 1.5"), p, ot1)
        || !linkFigure(o2, QStringLiteral("overtime at 2"), p, ot2))
        return;
    const Employee* e = lineEmployee(job, numberField, p);
    if (!e) return;
    Rows& rows = job.earn[e->number];
    for (int code : {0, 1, 2}) dropClockCode(rows, code, 10);
    std::vector<NewLine> lines;
    if (ot1 != 0 || ot2 != 0) {
        const int first = freeLine(rows, 10), second = first == 0 ? 0 : freeLine(rows, 10, first);
        if (ot1 != 0) {
            if (first == 0) return p.refuse(kNoFreeLine + QStringLiteral("1"));
            lines.push_back({first, 1, double(ot1), double(overtimeAmount(e->rate, ot1, 1.5L))});
        }
        if (ot2 != 0) {
            if (second == 0) return p.refuse(kNoFreeLine + QStringLiteral("2"));
            lines.push_back({second, 2, double(ot2), double(overtimeAmount(e->rate, ot2, 2))});
        }
        for (const NewLine& l : lines) rows.emplace_back(l.seq, l.code);
    }
    st.found.insert(e->number);
    // The short time against the days on file, to four decimals; days clocked above them are no
    // short time.
    const double stime = std::max(0.0, std::round((e->days - double(clocked)) * 10000.0) / 10000.0);
    const QString comp = job.comp, number = e->number, ppt = e->ppt;
    auto earn = earningsWrite(comp, *e, {0, 1, 2}, 10, lines);
    p.writes([=](Database& db) {
        db.exec(QStringLiteral("update QVMASTER set M1ABSENT = 'N', M1STIME = ? where M1COMP = ? and M1NUMBER = ?"), {stime, comp, number});
        db.exec(QStringLiteral("update QVPMASTER set P5ABSENT = 'N' where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"), {comp, ppt, number});
        earn(db);
    });
}

// Every employee not gone before this tax year and not in the file: absent, no days.
void markOthersAbsent(const QString& comp, const QSet<QString>& found, Database& db)
{
    const int lastYear = ctx().c2taxyear - 1;
    std::vector<QString> masters;
    std::vector<std::pair<QString, QString>> pays;
    {
        QSqlQuery q = db.exec(QStringLiteral("select M1NUMBER from QVMASTER where M1COMP = ? and (coalesce(M1ENDYR, 0) = 0 or M1ENDYR > ?)"), {comp, lastYear});
        while (q.next())
            if (!found.contains(q.value(0).toString().left(5))) masters.push_back(q.value(0).toString());
        QSqlQuery r = db.exec(QStringLiteral("select P5PPT, P5NUMBER from QVPMASTER where P5COMP = ? and (coalesce(P5ENDYR, 0) = 0 or P5ENDYR > ?)"), {comp, lastYear});
        while (r.next())
            if (!found.contains(r.value(1).toString().left(5))) pays.emplace_back(r.value(0).toString(), r.value(1).toString());
    }
    for (const QString& n : masters)
        db.exec(QStringLiteral("update QVMASTER set M1ABSENT = 'Y', M1DAYS = 0 where M1COMP = ? and M1NUMBER = ?"), {comp, n});
    for (const auto& [ppt, n] : pays)
        db.exec(QStringLiteral("update QVPMASTER set P5ABSENT = 'Y', P5DAYS = 0 where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"), {comp, ppt, n});
}

} // namespace

std::optional<long double> clockTime(const QString& columns)
{
    const QString hoursText = columns.left(9).trimmed(), minutesText = columns.mid(9, 2).trimmed();
    auto whole = [](const QString& t) -> std::optional<int> {
        if (t.isEmpty()) return 0;
        for (QChar ch : t)
            if (!ch.isDigit()) return std::nullopt;
        return t.toInt();
    };
    const auto hours = whole(hoursText), minutes = whole(minutesText);
    if (!hours || !minutes) return std::nullopt;
    const int m = *minutes;
    const long double part = m == 0 ? 0 : m <= 15 ? 0.25L : m <= 30 ? 0.5L : m <= 45 ? 0.75L : 1;
    return *hours + part;
}

ImportResult runClockImport(const ClockOptions& o, const QString& path, Progress* progress)
{
    auto st = std::make_shared<ClockState>();
    st->opt = o;
    TypeOps t;
    t.header = o.layout == ClockLayout::Baztech ? 1 : 0;
    t.allEmployees = true;
    // One line an employee: a second line would replace his days, short time and overtime.
    t.oneLineEach = true;
    // "Assume Absent if no Record?": the marking is the import's clearing, so that it runs only
    // for a file that names an employee of the payroll.
    if (o.assumeAbsent) t.clear = [](Job& job, Database& db) { markAllAbsent(job.comp, db); };
    t.prepare = [st](Job& job) -> QString {
        const QString why = unitRefusal();
        if (!why.isEmpty()) return why;
        Database& db = dm().ibquorin;
        QSqlQuery a = db.exec(QStringLiteral("select A1ALLOW from QVALLOW where A1COMP = ?"), {job.comp});
        while (a.next()) st->allowCodes.insert(a.value(0).toInt());
        st->furniture = ctx().p7sector.trimmed() == QLatin1String("Fur");
        if (st->furniture) {
            QSqlQuery g = db.exec(QStringLiteral("select M1NUMBER, M1GRADE from QVMASTER where M1COMP = ?"), {job.comp});
            while (g.next()) st->grades.insert(g.value(0).toString().left(5), g.value(1).toString().trimmed());
            QSqlQuery u = db.exec(QStringLiteral("select G1GRADE, G1USDPORTION from QVGRADE where G1COMP = ?"), {job.comp});
            while (u.next()) st->usdPortion.insert(u.value(0).toString().trimmed(), u.value(1).toDouble());
        }
        loadRows(job.comp, job.earn);
        const QString comp = job.comp;
        const int c1 = st->opt.code1, c2 = st->opt.code2;
        job.before.push_back([comp, c1, c2](Database& d) {
            d.exec(QStringLiteral("update QVQUEST set Q1OTIME1 = ?, Q1OTIME2 = ? where Q1COMP = ? and Q1SEQ = '0'"), {c1, c2, comp});
        });
        return QString();
    };
    t.line = [st](Job& job, LineFields& f, Plan& p) { clockLine(*st, job, f, p); };
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    ImportOptions io;
    io.entry = o.layout == ClockLayout::EziTime ? QStringLiteral("EziTime") : QStringLiteral("Baztech");
    io.afterWrite = o.afterWrite;
    return runImport(t, io, path, progress);
}

ImportResult runTimeLinkImport(bool markAbsent, const QString& path, Progress* progress, std::function<void(int)> afterWrite)
{
    auto st = std::make_shared<LinkState>();
    TypeOps t;
    t.header = 1;
    t.allEmployees = true;
    t.oneLineEach = true;   // a second line of an employee would replace his short time and overtime
    // The marking of the others is the import's clearing: only for a file that names an employee
    // of the payroll.
    if (markAbsent) t.clear = [st](Job& job, Database& db) { markOthersAbsent(job.comp, st->found, db); };
    t.prepare = [](Job& job) -> QString {
        const QString why = unitRefusal();
        if (!why.isEmpty()) return why;
        loadRows(job.comp, job.earn);
        return QString();
    };
    t.line = [st](Job& job, LineFields& f, Plan& p) { linkLine(*st, job, f, p); };
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    ImportOptions io;
    io.entry = QStringLiteral("Time Link");
    io.afterWrite = std::move(afterWrite);
    return runImport(t, io, path, progress);
}

} // namespace qv::import
