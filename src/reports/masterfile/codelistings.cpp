#include "reports/masterfile/codelistings.h"

#include "common/ytdvalues.h"
#include "codes/allowcodes.h"
#include "common/amounts.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/filters.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "common/texthelpers.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "payroll/calc/linecurrency.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::trimmedIs;
using reportshared::kMoney;
using reportshared::kQty;
using reportshared::kSheetMoney;
using reportshared::kCount;

struct Walked {
    QString number, ppt;
};

// The condition on QVMASTER (columns unqualified) of the run's employees: the current ones, or those
// of the tax year within the pay-point and employee range (period mode). The company and the
// employee 99999 are left to the statement.
SqlCondition staffCondition(const CodeListingOptions& o)
{
    Context& c = ctx();
    const QString scope = c.staffscope, absent = c.absentmode;
    const QString fromppt = c.fromppt, toppt = c.toppt;
    const QString first = vars().firstemp, last = vars().lastemp;
    c.absentmode = QStringLiteral("N");
    if (trimmedIs(o.callmode, "P")) {
        c.staffscope = QStringLiteral("Y");
        if (o.deductions && !o.ranges.fromppt.isEmpty()) {
            c.fromppt = o.ranges.fromppt;
            c.toppt = o.ranges.toppt;
            vars().firstemp = o.ranges.firstemp;
            vars().lastemp = o.ranges.lastemp;
            e32filterpptman();
        } else {
            e29filterytdmaster();
        }
    } else {
        e28filtercurrentmaster();
    }
    c.staffscope = scope;
    c.absentmode = absent;
    c.fromppt = fromppt;
    c.toppt = toppt;
    vars().firstemp = first;
    vars().lastemp = last;
    Table& t = dm().qvmastertbl;
    const SqlCondition cond = parseFilterOn(db().meta(QStringLiteral("QVMASTER")), t.filtered() ? t.filter() : QString());
    applyFilter(&t, QString());
    return cond;
}

// The employees of the condition in number order.
std::vector<Walked> employeesOf(const SqlCondition& cond)
{
    QString sql = QStringLiteral("select m1number, m1ppt from qvmaster where m1comp = ? and m1number <> '99999'");
    QVariantList binds{ctx().c2comp};
    if (!cond.sql.isEmpty()) {
        sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
        binds << cond.binds;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by m1number"), binds);
    std::vector<Walked> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// One line of an employee read from the standing or year-to-date table.
struct CodeListLine {
    int code = 0, period = 0, seq = 0;
    double qty = 0, amt = 0, rtgs = 0, nts = 0;
};

// The code descriptions (cut to 12 characters as the listing keeps them) and US$ flags.
struct Codes {
    QHash<int, QString> desc;
    QHash<int, bool> usd;
};

Codes readCodes(bool deductions)
{
    Codes k;
    QSqlQuery q = deductions ? db().exec(QStringLiteral("select d1dedn, d1desc, d1nstflag from qvdedn where d1comp = ?"), {ctx().c2comp})
                             : db().exec(QStringLiteral("select a1allow, a1desc, a1nstflag from qvallow where a1comp = ?"), {ctx().c2comp});
    while (q.next()) {
        const int code = q.value(0).toInt();
        k.desc.insert(code, q.value(1).toString().trimmed().left(12));
        k.usd.insert(code, q.value(2).toString().trimmed() == QLatin1String("Y"));
    }
    if (!deductions)
        k.desc.insert(0, kNetSalary);
    return k;
}

// The currency letters of the viewed year's periods: the letter the pay run marked a paid period
// with on its company totals (C7USENOSTRA of the company-total row), as every other reader of a
// period's currency takes it; a period without company totals by its calendar row (C3USENOSTRA);
// "N" when neither says. (The calendar's letter is the take-on's: a company that changes its
// payment currency later pays its later periods in the new one with the calendar unchanged.)
QHash<int, QString> codeListPeriodModes(int year)
{
    QHash<int, QString> m;
    QSqlQuery q = db().exec(QStringLiteral("select d.c3period, t.c7usenostra, d.c3usenostra from qvcodates d left join qvcotots t on "
                                           "t.c7comp = d.c3comp and t.c7taxyear = d.c3year and t.c7period = d.c3period and t.c7ppt = ? "
                                           "where d.c3comp = ? and d.c3year = ?"),
                            {texthelpers::kCompanyTotal, ctx().c2comp, year});
    while (q.next()) {
        QString l = q.value(1).toString().trimmed();
        if (l.isEmpty())
            l = q.value(2).toString().trimmed();
        m.insert(q.value(0).toInt(), l.isEmpty() ? QStringLiteral("N") : l);
    }
    return m;
}

int c2f6code(const QString& c2f6)
{
    bool ok = false;
    const int n = c2f6.trimmed().toInt(&ok);
    return c2f6.trimmed() == QLatin1String("Y") || !ok ? 4 : n + 35;
}

// How the engine lists a year-to-date line by itself (period mode): for each code and period of the
// range one letter, worked out here once by the line rule rather than once per line: 'L' the stored
// amount in the local column and nothing in US$, 'U' the other way round, '0' nothing in either
// (allowances), 'R' the line is listed here by the rule (a 2024 ZWL amount restated in ZiG, a code
// without its row in the code table or with a description the engine would cut otherwise), 'X' never
// listed. The engine takes only lines whose amount is whole cents and whose quantity has at most
// four decimals (so the rounding here would leave them as they are); every other line is listed
// here. The descriptions go with the letters, 12 characters a code.
struct EngineLetters {
    QString letters, descs;
    int width = 0;     // periods of the range: one letter each
    int maxCode = -1;  // codes 0 to maxCode have letters; -1: the engine lists nothing
    bool asciiDescs = true;
};

// The longest text a letters or descriptions parameter takes (UTF8: four bytes a character within
// the engine's 32,765).
constexpr int kLettersMax = 8000;

bool descOnEngine(const QString& d)
{
    if (d.isEmpty())
        return false;
    for (const QChar ch : d)
        if (ch.isSurrogate())
            return false;
    return true;
}

EngineLetters engineLetters(const CodeListingOptions& o, const Codes& codes, const QHash<int, QString>& modes)
{
    EngineLetters e;
    e.width = o.toperiod - o.fromperiod + 1;
    if (e.width < 1)
        return e;
    int top = 0;
    if (o.deductions) {
        for (auto it = codes.desc.cbegin(); it != codes.desc.cend(); ++it)
            top = std::max(top, it.key());
    } else {
        top = 407;   // the highest listed allowance code
    }
    top = std::min({top, kLettersMax / e.width - 1, kLettersMax / 12 - 1});
    if (top < 0)
        return e;
    e.maxCode = top;
    e.letters.reserve((top + 1) * e.width);
    e.descs.reserve((top + 1) * 12);
    Context& c = ctx();
    PayEmployee& pe = payemp();
    for (int code = 0; code <= top; ++code) {
        const auto d = codes.desc.constFind(code);
        const bool listed = o.deductions || listedAllowanceCode(code);
        const bool known = d != codes.desc.cend() && descOnEngine(*d);
        e.descs += known ? d->leftJustified(12, QLatin1Char(' '), true) : QString(12, QLatin1Char(' '));
        for (int p = o.fromperiod; p <= o.toperiod; ++p) {
            QChar l = QLatin1Char('R');
            if (!listed) {
                l = QLatin1Char('X');
            } else if (!known) {
                l = QLatin1Char('R');
            } else if (o.deductions) {
                l = codes.usd.value(code) || modes.value(p, QStringLiteral("N")) == QLatin1String("A") ? QLatin1Char('U') : QLatin1Char('L');
            } else {
                // The rule's local and US$ amounts of three trial amounts: a letter only where each is
                // the amount itself or nothing. (Large amounts: a small one restated at a rate rounds
                // to nothing.)
                char seen = 0;
                for (const double v : {98765432.17, 1234.56, -7.5}) {
                    c.viewperiod = p;
                    c.allowcode = code;
                    c.rowamount = v;
                    pe.linevalue = v;
                    e190allownstflag();
                    const double usd = double(pe.linenstamt);
                    const double amt = trimmedIs(pe.lineusdflag, "Y") || modes.value(p) == QLatin1String("A") ? 0.0 : double(pe.linezigamt);
                    const char now = amt == v && usd == 0 ? 'L' : usd == v && amt == 0 ? 'U' : amt == 0 && usd == 0 ? '0' : 'R';
                    seen = seen == 0 || seen == now ? now : 'R';
                }
                l = QLatin1Char(seen);
            }
            e.letters += l;
        }
    }
    for (const QChar ch : std::as_const(e.descs))
        if (ch.unicode() > 127)
            e.asciiDescs = false;
    return e;
}

// True when `field` is the nearest value to a whole number of 1/`units` (no more than 1e12: the
// engine's 64-bit integer holds the units).
QString wholeUnits(const QString& field, int units)
{
    return QStringLiteral("%1 = case when abs(%1) < 1e12 then cast(%1 * %2 as bigint) / %2e0 end").arg(field).arg(units);
}

// The lines of the run's employees in period mode, gone through once by the engine (a selectable
// block): a line the engine can list as it stands is inserted into the listing table there and then,
// any other line (but one of a code never listed) is returned to be listed here by the rule, as
// "number, code, period, quantity, amount, -, -, sequence" (the run's other reads' columns). A last
// row without a number carries the rows the engine wrote in its sequence column. One pass: an
// INSERT ... SELECT and a second statement for the lines left over went through the year's lines
// twice.
struct EngineBlock {
    QString sql;
    QVariantList binds;
};

EngineBlock engineBlock(const CodeListingOptions& o, const EngineLetters& e, const SqlCondition& staff, const QString& comp)
{
    const bool d = o.deductions;
    EngineBlock b;
    b.binds = {e.letters, e.descs, e.width, o.fromperiod, e.maxCode, double(b10cents(0)), o.year, o.toperiod, comp};
    // The block's variables are written ": name" (a colon and a blank), which the query layer does
    // not take for named placeholders.
    QString params = QStringLiteral("letters varchar(%1) character set ascii = ?, descs varchar(%2)%3 = ?, width integer = ?, "
                                    "fromp integer = ?, maxcode integer = ?, zero double precision = ?, yr integer = ?, top integer = ?, "
                                    "comp type of column qvmaster.m1comp = ?")
                         .arg(std::max<qsizetype>(1, e.letters.size()))
                         .arg(std::max<qsizetype>(1, e.descs.size()))
                         .arg(e.asciiDescs ? QStringLiteral(" character set ascii") : QString());
    // The staff condition's values become parameters of the block (its text holds no quoted '?').
    QString cond;
    if (!staff.sql.isEmpty()) {
        int n = 0;
        cond.reserve(staff.sql.size() + 8 * staff.binds.size());
        for (const QChar ch : staff.sql) {
            if (ch != QLatin1Char('?') || n >= staff.binds.size()) {
                cond += ch;
                continue;
            }
            const QVariant& v = staff.binds.at(n);
            const QString name = QStringLiteral("f%1").arg(n);
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                params += QStringLiteral(", %1 bigint = ?").arg(name);
                break;
            case QMetaType::Double:
                params += QStringLiteral(", %1 double precision = ?").arg(name);
                break;
            default:
                params += QStringLiteral(", %1 varchar(%2) = ?").arg(name).arg(std::max<qsizetype>(1, v.toString().size()));
                break;
            }
            b.binds << v;
            cond += QStringLiteral(": ") + name;
            ++n;
        }
        cond = QStringLiteral(" and (") + cond + QLatin1Char(')');
    }
    const QString y = d ? QStringLiteral("y2") : QStringLiteral("y1");
    const QString code = d ? QStringLiteral("y.y2dedn") : QStringLiteral("y.y1allow");
    // A line's letter; 'R' for a code without one and for a line the engine would not take as it
    // stands: an amount not of whole cents (or, of an allowance, a quantity of more than four
    // decimals). A line of a code never listed comes back then too, and the run leaves it out as it
    // does every line of such a code. One value a line: a separate flag of whole cents cost the
    // engine another value moved and tested a line.
    // An allowance line's value: its amount, or the value of a line stored by its quantity alone.
    const QString amount = d ? QStringLiteral("y.y2amt") : ytdAllowValue(QStringLiteral("y."));
    const QString whole = d ? wholeUnits(amount, 100) : wholeUnits(amount, 100) + QStringLiteral(" and ") + wholeUnits(QStringLiteral("y.y1qty"), 10000);
    const QString letter = QStringLiteral("case when %1 between 0 and : maxcode and %3 then "
                                          "substring(: letters from %1 * : width + y.%2period - : fromp + 1 for 1) else 'R' end")
                               .arg(code, y, whole);
    const QString lines = d ? QStringLiteral("qvytddedn") : QStringLiteral("qvytdallow");
    const QString qty = d ? QStringLiteral("0") : QStringLiteral("y.y1qty");
    // Two loops: the run's employees, then each one's lines by the year-to-date key. The staff
    // condition is tested once an employee and the employee's values are moved once; with the lines
    // joined to the employees the engine tested the condition again on every joined line.
    QString body = QStringLiteral("for select m1ppt, m1number from qvmaster where m1comp = : comp and m1number <> '99999'%1 "
                                  "into : ppt, : number do begin ")
                       .arg(cond);
    body += QStringLiteral("for select %1, y.%2period, %3, %6, y.%2seq, %4 from %5 y "
                           "where y.%2comp = : comp and y.%2number = : number and y.%2year = : yr and y.%2period >= : fromp and "
                           "y.%2period <= : top and %6 <> 0 "
                           "into : code, : period, : qty, : amt, : seq, : l do begin ")
                .arg(code, y, qty, letter, lines, amount);
    if (d)
        body += QStringLiteral("if (l in ('L', 'U')) then begin "
                               "insert into qvdedp (d4comp, d4ppt, d4appt, d4number, d4dedn, d4seq, d4period, d4desc, d4amt, d4usdamt) "
                               "values (: comp, : ppt, : ppt, : number, : code, : seq, : period, substring(: descs from : code * 12 + 1 for 12), "
                               "case : l when 'L' then : amt end, case : l when 'U' then : amt end); ");
    else
        body += QStringLiteral("if (l in ('L', 'U', '0')) then begin "
                               "insert into qvallp (a3comp, a3ppt, a3appt, a3number, a3allow, a3seq, a3period, a3desc, a3qty, a3amt, a3usdamt) "
                               "values (: comp, : ppt, : ppt, : number, : code, : seq, : period, substring(: descs from : code * 12 + 1 for 12), "
                               ": qty + 0, case : l when 'L' then : amt else : zero end, case : l when 'U' then : amt else : zero end); ");
    body += QStringLiteral("written = written + 1; end else if (l <> 'X') then suspend; end end "
                           "number = null; code = null; period = null; qty = null; amt = null; seq = written; suspend; ");
    b.sql = QStringLiteral("execute block (") + params
            + QStringLiteral(") returns (number type of column qvmaster.m1number, code integer, period integer, qty double precision, "
                             "amt double precision, rtgs double precision, nts double precision, seq integer) as "
                             "declare ppt type of column qvmaster.m1ppt; declare l char(1); "
                             "declare written integer = 0; begin ")
            + body + QStringLiteral("end");
    return b;
}

// One listing row as the run writes it.
struct ListedRow {
    QString desc;
    int code = 0, seq = 0, period = 0;
    double qty = 0, amt = 0, usd = 0;
    bool amtNull = false, usdNull = false;   // deductions: the other currency's field stays empty
};

// Writes the listing rows of a run, kBlock rows to a statement: a block of inserts prepared once for
// the run, the company bound once and each row's values bound after it, in the order the rows were
// given (the rows left at the end go in one smaller block). A row costs the server less as one
// insert of a block than as a statement of its own. Throws DbError when a write fails.
// (The block's variables are written ": name", a colon and a blank, which the query layer does not
// take for named placeholders.)
class ListingWriter {
public:
    // Each insert takes one of the statement's contexts (the server caps them at 256), and the
    // server's time to prepare a block grows faster than its rows.
    static constexpr int kBlock = 32;

    ListingWriter(bool dedns, const QString& comp) : dedns_(dedns), comp_(comp) { waiting_.reserve(kBlock); }

    void write(const QString& ppt, const QString& number, const ListedRow& r)
    {
        waiting_.push_back({ppt, number, r});
        if (int(waiting_.size()) == kBlock)
            flush();
    }

    // Sends the rows still waiting.
    void finish()
    {
        flush();
        for (Kept* k : {&full_, &tail_})
            if (k->query && k->epoch == db().statementEpoch())
                k->query->finish();
    }

private:
    struct Waiting {
        QString ppt, number;
        ListedRow row;
    };
    struct Kept {
        QSqlQuery* query = nullptr;
        quint64 epoch = 0;
        int rows = 0;
    };

    QString text(int n) const
    {
        const QString t = dedns_ ? QStringLiteral("qvdedp.d4") : QStringLiteral("qvallp.a3");
        const QString code = dedns_ ? QStringLiteral("dedn") : QStringLiteral("allow");
        QString params = QStringLiteral("c type of column %1comp = ?").arg(t);
        QString body;
        for (int i = 0; i < n; ++i) {
            params += QStringLiteral(", p%2 type of column %1ppt = ?, n%2 type of column %1number = ?, k%2 type of column %1%3 = ?, "
                                     "s%2 type of column %1seq = ?, r%2 type of column %1period = ?, d%2 type of column %1desc = ?")
                          .arg(t)
                          .arg(i)
                          .arg(code);
            if (!dedns_)
                params += QStringLiteral(", q%2 type of column %1qty = ?").arg(t).arg(i);
            params += QStringLiteral(", a%2 type of column %1amt = ?, u%2 type of column %1usdamt = ?").arg(t).arg(i);
            body += dedns_ ? QStringLiteral("insert into qvdedp (d4comp, d4ppt, d4appt, d4number, d4dedn, d4seq, d4period, d4desc, d4amt, "
                                            "d4usdamt) values (: c, : p%1, : p%1, : n%1, : k%1, : s%1, : r%1, : d%1, : a%1, : u%1); ")
                                 .arg(i)
                           : QStringLiteral("insert into qvallp (a3comp, a3ppt, a3appt, a3number, a3allow, a3seq, a3period, a3desc, a3qty, "
                                            "a3amt, a3usdamt) values (: c, : p%1, : p%1, : n%1, : k%1, : s%1, : r%1, : d%1, : q%1, : a%1, : u%1); ")
                                 .arg(i);
        }
        return QStringLiteral("execute block (") + params + QStringLiteral(") as begin ") + body + QStringLiteral("end");
    }

    // The block of n rows (asked of the connection again only when its prepared statements were
    // dropped since).
    QSqlQuery& statement(int n)
    {
        Kept& k = n == kBlock ? full_ : tail_;
        if (!k.query || k.epoch != db().statementEpoch() || k.rows != n) {
            k.query = &db().prepared(text(n));
            k.epoch = db().statementEpoch();
            k.rows = n;
        }
        return *k.query;
    }

    void flush()
    {
        if (waiting_.empty())
            return;
        QSqlQuery& q = statement(int(waiting_.size()));
        int at = 0;
        q.bindValue(at++, comp_);
        for (const Waiting& w : waiting_) {
            const ListedRow& r = w.row;
            q.bindValue(at++, w.ppt);
            q.bindValue(at++, w.number);
            q.bindValue(at++, r.code);
            q.bindValue(at++, r.seq);
            q.bindValue(at++, r.period);
            q.bindValue(at++, r.desc);
            if (!dedns_)
                q.bindValue(at++, r.qty);
            q.bindValue(at++, r.amtNull ? QVariant() : QVariant(r.amt));
            q.bindValue(at++, r.usdNull ? QVariant() : QVariant(r.usd));
        }
        waiting_.clear();
        if (!q.exec())
            throw DbError(q.lastError().text());
    }

    bool dedns_;
    QString comp_;
    std::vector<Waiting> waiting_;
    Kept full_, tail_;
};

} // namespace

bool listedAllowanceCode(int code)
{
    return code == 0 || (code >= 1 && code <= 103) || (code >= 121 && code <= 180) || (code >= 221 && code <= 407);
}

QString codeListingTitle(const CodeListingOptions& o)
{
    Context& c = ctx();
    const bool period = trimmedIs(o.callmode, "P");
    QString t = o.deductions ? (period ? QStringLiteral("YTD Deductions") : QStringLiteral("All Current Deductions"))
                             : (period ? QStringLiteral("YTD Allowances") : QStringLiteral("All Current Allowances"));
    if (period) {
        t += QStringLiteral(" Per ") + QString::number(o.fromperiod);
        if (o.toperiod != o.fromperiod)
            t += QLatin1Char('-') + QString::number(o.toperiod);
    } else {
        t += QStringLiteral(" Per ") + QString::number(c.c2period);
    }
    // The pay date of the last period of the range (the current one in the current mode).
    const int held = c.toperiod;
    const QString heldmode = c.callmode;
    c.callmode = o.callmode;
    if (period)
        c.toperiod = o.toperiod;
    h44filedate();
    c.toperiod = held;
    c.callmode = heldmode;
    t += QLatin1Char(' ') + vars().filedate;
    if (o.totalsOnly)
        t += QStringLiteral(" Totals");
    if (!o.deductions && period && o.convert && o.year == 2024)
        t += QStringLiteral(" ZWG");
    return t;
}

bool runCodeListing(const CodeListingOptions& o, CodeListingResult& out, Progress* progress)
{
    out = CodeListingResult{};
    Context& c = ctx();
    const bool period = trimmedIs(o.callmode, "P");
    const bool dedns = o.deductions;
    const int heldView = c.viewperiod, heldCode = c.allowcode;
    const QString heldCallmode = c.callmode;
    const QString heldConvert = payrun().convertamt;
    bool ok = false;
    try {
        RunTransaction run;
        const Codes codes = readCodes(dedns);
        const QHash<int, QString> modes = period ? codeListPeriodModes(o.year) : QHash<int, QString>();
        if (period && !dedns) {
            // The per-code and per-period currency tables of the viewed year for the line rule.
            c.viewyear = o.year;
            c.callmode = QStringLiteral("P");
            f48storeallows();
            a312storenstusage();
            c.c3zigrate = double(kZigChangeoverRate);
            payrun().convertamt = o.convert ? QStringLiteral("Y") : QStringLiteral("N");
        }
        const QString table = dedns ? QStringLiteral("qvdedp") : QStringLiteral("qvallp");
        db().exec(QStringLiteral("delete from ") + table + (dedns ? QStringLiteral(" where d4comp = ?") : QStringLiteral(" where a3comp = ?")),
                  {c.c2comp});
        const SqlCondition staffCond = staffCondition(o);
        const std::vector<Walked> staff = employeesOf(staffCond);
        if (progress)
            progress->start(qint64(staff.size()));
        // Period mode: the engine lists the lines it can by itself, in the same pass that returns the
        // rest to be listed below.
        const EngineLetters letters = period ? engineLetters(o, codes, modes) : EngineLetters{};
        const bool engine = letters.maxCode >= 0;
        // The lines to list here, by employee. In period mode the engine's pass returns them; else
        // every line of the company at once, one statement, not one per employee. The lines come as
        // the engine finds them and are put in period and sequence order here (the engine's sort of
        // them all took more processor time).
        QString sql;
        QVariantList binds;
        if (engine) {
            EngineBlock block = engineBlock(o, letters, staffCond, c.c2comp);
            sql = std::move(block.sql);
            binds = std::move(block.binds);
        } else {
            if (period && dedns)
                sql = QStringLiteral("select y2number, y2dedn, y2period, y2qty, y2amt, 0, 0, y2seq from qvytddedn "
                                     "where y2comp = ? and y2year = ? and y2period >= ? and y2period <= ? and y2amt <> 0");
            else if (period)
                sql = QStringLiteral("select y1number, y1allow, y1period, y1qty, %1, 0, 0, y1seq from qvytdallow "
                                     "where y1comp = ? and y1year = ? and y1period >= ? and y1period <= ? and %1 <> 0")
                          .arg(ytdAllowValue());
            else if (dedns)
                sql = QStringLiteral("select l1number, l1dedn, 0, 0, l1amt, l1rtgsamt, l1ntsamt, l1seq from qvless where l1comp = ?");
            else
                sql = QStringLiteral("select e2number, e2allow, 0, e2qty, e2amt, e2rtgsamt, e2ntsamt, e2seq from qvearn where e2comp = ? and e2curr = 'Y'");
            binds << c.c2comp;
            if (period)
                binds << o.year << o.fromperiod << o.toperiod;
        }
        QHash<QString, std::vector<CodeListLine>> lines;
        QSqlQuery q = db().exec(sql, binds);
        while (q.next()) {
            if (q.value(0).isNull()) {
                out.posted += q.value(7).toInt();   // the engine's own rows
                continue;
            }
            CodeListLine l;
            l.code = q.value(1).toInt();
            l.period = q.value(2).toInt();
            l.qty = q.value(3).toDouble();
            l.amt = q.value(4).toDouble();
            l.rtgs = q.value(5).toDouble();
            l.nts = q.value(6).toDouble();
            l.seq = q.value(7).toInt();
            lines[q.value(0).toString()].push_back(l);
        }
        for (std::vector<CodeListLine>& own : lines)
            std::sort(own.begin(), own.end(), [](const CodeListLine& a, const CodeListLine& b) { return a.period != b.period ? a.period < b.period : a.seq < b.seq; });
        const bool onlyOne = !dedns && !period && !c.c2f6.trimmed().isEmpty() && !trimmedIs(c.c2f6, "N");
        const int onlyCode = c2f6code(c.c2f6);
        const QString mode = c.p7flag122.trimmed();
        ListingWriter writer(dedns, c.c2comp);
        int seq = 0;
        for (const Walked& w : staff) {
            ++out.read;
            if (progress)
                progress->breathe(w.number.trimmed());
            const auto found = lines.constFind(w.number);
            if (found == lines.constEnd())
                continue;
            int empseq = 0;
            for (const CodeListLine& l : *found) {
                if (!dedns && !listedAllowanceCode(l.code))
                    continue;
                if (onlyOne && l.code != onlyCode)
                    continue;
                ListedRow row;
                row.code = l.code;
                // The order of the lines: in period mode their period and their sequence in it.
                row.seq = period ? l.seq : dedns ? ++empseq : ++seq;
                row.period = period ? l.period : c.c2period;
                row.desc = l.code == 0 && !dedns ? kNetSalary : codes.desc.value(l.code);
                double amt = 0, usd = 0;
                if (dedns) {
                    const QString pm = period ? modes.value(l.period, QStringLiteral("N")) : mode;
                    (codes.usd.value(l.code) || pm == QLatin1String("A") ? usd : amt) = l.amt;
                } else if (!period) {
                    if (mode == QLatin1String("A"))
                        usd = l.amt;
                    else if (mode == QLatin1String("N"))
                        amt = l.amt;
                    else {
                        amt = l.rtgs;
                        usd = l.nts;
                    }
                } else {
                    c.viewperiod = l.period;
                    c.allowcode = l.code;
                    c.rowamount = l.amt;
                    payemp().linevalue = l.amt;
                    e190allownstflag();
                    const PayEmployee& e = payemp();
                    usd = double(e.linenstamt);
                    amt = trimmedIs(e.lineusdflag, "Y") || modes.value(l.period) == QLatin1String("A") ? 0.0 : double(e.linezigamt);
                }
                row.qty = double(qRound64(l.qty * 10000)) / 10000;
                row.amt = double(b10cents(amt));
                row.usd = double(b10cents(usd));
                // Deductions: the other currency's field stays empty.
                if (dedns) {
                    const bool inUsd = usd != 0 || codes.usd.value(l.code);
                    row.amtNull = inUsd;
                    row.usdNull = !inUsd;
                }
                writer.write(w.ppt, w.number, row);
                ++out.posted;
            }
        }
        writer.finish();
        db().exec(QStringLiteral("update qvparam set ") + (dedns ? QStringLiteral("p7flag36") : QStringLiteral("p7flag35"))
                      + QStringLiteral(" = 'Y' where p7comp = ?"),
                  {c.c2comp});
        run.commit();
        ok = true;
    } catch (const DbError& err) {
        dialogs().error(kWorkRowsFailed + failureCause(err));
    }
    if (progress)
        progress->finish();
    c.viewperiod = heldView;
    c.allowcode = heldCode;
    c.callmode = heldCallmode;
    payrun().convertamt = heldConvert;
    if (!ok) {
        out = CodeListingResult{};
        return false;
    }
    (dedns ? c.p7flag36 : c.p7flag35) = QStringLiteral("Y");
    out.ran = true;
    return true;
}

namespace {

struct Column {
    QString head, field, mask;
    double width;
    bool sum = false;
};

// The listing rows in code, pay point, employee order.
std::unique_ptr<rep::MemoryRows> listingRows(bool dedns)
{
    const QStringList fields{QStringLiteral("code"),   QStringLiteral("codedesc"), QStringLiteral("desc"),    QStringLiteral("ppt"),
                             QStringLiteral("pptdesc"), QStringLiteral("number"),  QStringLiteral("surname"), QStringLiteral("first"),
                             QStringLiteral("fullname"), QStringLiteral("idno"),   QStringLiteral("period"),  QStringLiteral("qty"),
                             QStringLiteral("amt"),    QStringLiteral("usdamt"),   QStringLiteral("amount")};
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    const QString sql =
        dedns ? QStringLiteral("select l.d4dedn, coalesce(k.d1desc, ''), l.d4desc, l.d4ppt, p.p1desc, l.d4number, m.m1name, m.m1first, "
                               "m.m1fullname, m.m1idno, l.d4period, 0, l.d4amt, l.d4usdamt from qvdedp l "
                               "left join qvdedn k on k.d1comp = l.d4comp and k.d1dedn = l.d4dedn "
                               "left join qvppt p on p.p1comp = l.d4comp and p.p1ppt = l.d4ppt "
                               "left join qvmaster m on m.m1comp = l.d4comp and m.m1number = l.d4number "
                               "where l.d4comp = ? order by l.d4dedn, l.d4ppt, l.d4number, l.d4period, l.d4seq")
              : QStringLiteral("select l.a3allow, coalesce(k.a1desc, ''), l.a3desc, l.a3appt, p.p1desc, l.a3number, m.m1name, m.m1first, "
                               "m.m1fullname, m.m1idno, l.a3period, l.a3qty, l.a3amt, l.a3usdamt from qvallp l "
                               "left join qvallow k on k.a1comp = l.a3comp and k.a1allow = l.a3allow "
                               "left join qvppt p on p.p1comp = l.a3comp and p.p1ppt = l.a3appt "
                               "left join qvmaster m on m.m1comp = l.a3comp and m.m1number = l.a3number "
                               "where l.a3comp = ? order by l.a3allow, l.a3appt, l.a3number, l.a3period, l.a3seq");
    QSqlQuery q = db().exec(sql, {ctx().c2comp});
    while (q.next()) {
        const int code = q.value(0).toInt();
        QString codedesc = q.value(1).toString().trimmed();
        if (code == 0 && !dedns)
            codedesc = kNetSalary;
        const double amt = q.value(12).toDouble(), usd = q.value(13).toDouble();
        rows->append({code, codedesc, q.value(2).toString().trimmed(), q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
                      q.value(5).toString().trimmed(), q.value(6).toString().trimmed(), q.value(7).toString().trimmed(),
                      q.value(8).toString().trimmed(), q.value(9).toString().trimmed(), q.value(10).toInt(), q.value(11).toDouble(), amt, usd,
                      amt + usd});
    }
    return rows;
}

struct CodeListingForm : LayoutForm {
    CodeListingForm() : LayoutForm(QStringLiteral("Tqvqlisting")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

struct CodeListingForms {
    std::unique_ptr<CodeListingForm> form;
};

// The layout: the code group (header, footer), the columns, the summary; `sheet` the spreadsheet form.
rep::LayoutPtr codeListBuildLayout(const QString& name, const QString& title, bool sheet, bool letter, const std::vector<Column>& cols,
                           const CodeListingOptions& o, bool footerOnSheet)
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = title;
    if (letter) {
        l->page.width = 612;
        l->page.height = 792;
        l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 36;
    }
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    const bool dedns = o.deductions;
    const QString printed = dedns ? QStringLiteral("Deductions Printed") : (sheet ? QStringLiteral("Allowances Printed") : QStringLiteral("Allowances"));
    if (sheet) {
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 48);
        t.add(Element::label(QStringLiteral("qrlprog1"), 0, 0, QStringLiteral("Quorin"), 100));
        t.add(Element::label(QStringLiteral("qreversion"), 110, 0, QStringLiteral("Version"), 100));
        t.add(Element::label(QStringLiteral("qrlcomp1"), 220, 0, QStringLiteral("Comp Name"), 160));
        t.add(Element::label(QStringLiteral("qredate"), 0, 12, QStringLiteral("Pay Date"), 100));
        t.add(Element::label(QStringLiteral("qreallded"), 110, 12, title, 160));
        t.add(Element::label(QStringLiteral("qrerunon"), 280, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 160));
        t.add(Element::label(QStringLiteral("qremanrange"), 450, 12, QString(), 100));
    } else {
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
        h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
        h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 220)).bold();
        h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
        h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, title, 220)).bold();
        h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 14, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 150)).right();
        h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
        h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 160));
        h.add(Element::label(QStringLiteral("qrlupdates"), 300, 28, QStringLiteral("Pay Updates"), 100));
        h.add(Element::label(QStringLiteral("qrlyear"), 410, 28, QStringLiteral("Tax Year"), 100));
        rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 28, QStringLiteral("Page Number "), 100);
        pn.kind = rep::ElementKind::PageNumber;
        h.add(pn).right();
    }
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("code");
    gh.forceNewPage = o.newPage && !o.totalsOnly && !sheet;
    // The code group is kept for its footer; its heading line prints only with the detail lines.
    const bool heading = !sheet && !o.totalsOnly;
    if (!heading)
        gh.height = 0;
    gh.add(Element::text(QStringLiteral("qrdgroupcode"), 0, 2, QStringLiteral("code"), 40)).bold().enabled = heading;
    gh.add(Element::text(QStringLiteral("qrdgroupdesc"), 44, 2, QStringLiteral("codedesc"), 200)).bold().enabled = heading;
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.enabled = !o.totalsOnly;
    std::vector<std::pair<double, Column>> sums;
    double x = 0;
    for (const Column& c : cols) {
        Element head = Element::label(QStringLiteral("qrh") + c.field + QString::number(x), x, 1, c.head, c.width);
        Element v = c.mask.isEmpty() ? Element::text(QStringLiteral("qrd") + c.field + QString::number(x), x, 0, c.field, c.width)
                                     : Element::number(QStringLiteral("qrd") + c.field + QString::number(x), x, 0, c.field, c.mask, c.width);
        if (!c.mask.isEmpty()) {
            head.right();
            v.right();
        }
        ch.add(std::move(head)).bold();
        d.add(std::move(v));
        if (c.sum)
            sums.emplace_back(x, c);
        x += c.width + 2;
    }
    const QString sumMask = sheet ? kSheetMoney : kMoney;
    if (!(o.basic && sheet)) {
        rep::Band& gf = l->addBand(QStringLiteral("gfcode"), BandKind::GroupFooter, o.totalsOnly ? 18 : 30);
        gf.footerOf = QStringLiteral("dtbppt");
        gf.enabled = !sheet || footerOnSheet;
        gf.add(Element::text(QStringLiteral("qrfcode"), 0, 2, QStringLiteral("code"), 30));
        gf.add(Element::text(QStringLiteral("qrfdesc"), 32, 2, QStringLiteral("codedesc"), 90));
        gf.add(Element::count(QStringLiteral("qrfcount"), 124, 2, 30)).mask = kCount;
        gf.add(Element::label(QStringLiteral("qrfprinted"), 156, 2, printed, 70));
        if (!o.totalsOnly)
            gf.add(Element::label(QStringLiteral("qrftotal"), 228, 2, dedns ? QStringLiteral("Total") : QStringLiteral("Allowance Totals"), 70));
        for (const auto& [left, c] : sums)
            gf.add(Element::sum(QStringLiteral("qrf") + c.field + QString::number(left), std::max(left, 300.0), 2, c.field,
                                c.field == QLatin1String("qty") ? (sheet ? kSheetMoney : kQty) : sumMask, c.width))
                .right();
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, sheet ? 16 : 44);
        s.add(Element::count(QStringLiteral("qrscount"), 0, 2, 40)).mask = kCount;
        s.add(Element::label(QStringLiteral("qrsprinted"), 42, 2, printed, 80));
        s.add(Element::label(QStringLiteral("qrscotot"), 124, 2, dedns && !sheet ? QStringLiteral("Company Total") : QStringLiteral("Company Totals"), 90))
            .bold();
        for (const auto& [left, c] : sums)
            s.add(Element::sum(QStringLiteral("qrs") + c.field + QString::number(left), std::max(left, 300.0), 2, c.field,
                               c.field == QLatin1String("qty") ? (sheet ? kSheetMoney : kQty) : sumMask, c.width))
                .right();
        if (!sheet)
            s.add(Element::label(QStringLiteral("qrlend"), 0, 24,
                                 QString(61, QLatin1Char('*')) + kEndOfReport + QString(dedns ? 49 : 63, QLatin1Char('*')), width))
                .centre();
    }
    return l;
}

} // namespace

rep::LayoutPtr codeListingLayout(const CodeListingOptions& o, const QString& printmode, rep::MemoryRows*& rows)
{
    CodeListingForms& forms = currentSession().kept<CodeListingForms>();
    forms.form = std::make_unique<CodeListingForm>();
    CodeListingForm& f = *forms.form;
    f.rows = listingRows(o.deductions);
    rows = f.rows.get();
    const Context& c = ctx();
    const bool sheet = printmode == QLatin1String("E");
    const bool period = trimmedIs(o.callmode, "P");
    const QString mode = period ? QString() : c.p7flag122.trimmed();
    const bool single = !period && (mode == QLatin1String("A") || mode == QLatin1String("N"));
    auto col = [](const char* head, const char* field, double width, const QString& mask = QString(), bool sum = false) {
        return Column{QString::fromLatin1(head), QString::fromLatin1(field), mask, width, sum};
    };
    std::vector<Column> cols;
    QString title;
    if (o.deductions) {
        title = sheet ? (period ? QStringLiteral("YTD Dedns") : QStringLiteral("All Current Dedns")) : QStringLiteral("All Sundry Deductions");
        if (sheet && o.basic && !period)
            cols = {col("Number", "number", 40), col("Code", "code", 30), col("Name", "surname", 90), col("Amt", "amt", 60, kSheetMoney),
                    col("Desc", "codedesc", 90)};
        else if (sheet)
            cols = {col("Code", "code", 30),      col("Desc", "desc", 60),        col("Pay Point", "ppt", 30),   col("Desc", "pptdesc", 60),
                    col("Number", "number", 36),  col("Name", "surname", 60),     col("First Name", "first", 50), col("ID Number", "idno", 60),
                    col("Period", "period", 30),  col("Amt", "amt", 50, kSheetMoney, true), col("US$ Amt", "usdamt", 50, kSheetMoney, true)};
        else
            cols = {col("Code", "code", 28),         col("Description", "codedesc", 64), col("Pay Point", "ppt", 28),
                    col("Description", "pptdesc", 60), col("Number", "number", 34),     col("Surname", "surname", 60),
                    col("First Name", "first", 50),  col("Period", "period", 28),       col("Amount", "amt", 60, kQty, true),
                    col("US$ Amount", "usdamt", 60, kMoney, true)};
    } else if (sheet && single) {
        title = QStringLiteral("All Current Allowances");
        cols = {col("Number", "number", 40), col("Code", "code", 30),        col("Name", "surname", 80), col("Pay Point", "ppt", 30),
                col("Desc", "pptdesc", 60),  col("Quantity", "qty", 50, kSheetMoney, true), col("Amt", "amount", 60, kSheetMoney, true),
                col("Desc", "codedesc", 80)};
    } else if (sheet) {
        title = period ? QStringLiteral("YTD Allowances") : QStringLiteral("All Current Allowances");
        cols = {col("Code", "code", 30),      col("Desc", "codedesc", 60),   col("Pay Point", "ppt", 30),   col("Desc", "pptdesc", 60),
                col("Number", "number", 36),  col("Name", "surname", 60),    col("First Name", "first", 50), col("ID Number", "idno", 60),
                col("Quantity", "qty", 44, kSheetMoney, true), col("Amount", "amt", 50, kSheetMoney, true), col("US$ Amt", "usdamt", 50, kSheetMoney, true)};
    } else if (!period) {
        title = QStringLiteral("Print All Current Allowances");
        cols = {col("Code", "code", 28), col("Description", "codedesc", 64), col("Pay Point", "ppt", 28), col("Description", "pptdesc", 60)};
        if (single)
            cols.push_back(col("Amount", "amount", 64, kQty, true));
        else
            cols.insert(cols.end(), {col("ZWG Amt", "amt", 60, kQty, true), col("US$ Amt", "usdamt", 60, kQty, true)});
        cols.insert(cols.end(), {col("Quantity", "qty", 44, kQty, true), col("Number", "number", 34), col("Name", "fullname", 100)});
    } else if (trimmedIs(c.periodmode, "A") || trimmedIs(c.periodmode, "N")) {
        // A period paid in one currency: amounts before the period and the employee.
        title = QStringLiteral("Print All Allowances");
        cols = {col("Code", "code", 28),          col("Description", "codedesc", 60), col("Pay Point", "ppt", 28),
                col("Description", "pptdesc", 56), col("Quantity", "qty", 40, kQty, true), col("ZWG Amt", "amt", 56, kMoney, true),
                col("US$ Amt", "usdamt", 56, kMoney, true), col("Period", "period", 26), col("Number", "number", 34),
                col("Name", "fullname", 100)};
    } else {
        title = QStringLiteral("Print All Allowances");
        cols = {col("Code", "code", 28),        col("Description", "codedesc", 60), col("Pay Point", "ppt", 28),
                col("Description", "pptdesc", 56), col("Number", "number", 34),    col("Surname", "surname", 56),
                col("First Name", "first", 46), col("Quantity", "qty", 40, kQty, true), col("Period", "period", 26),
                col("Amount", "amt", 56, kMoney, true), col("US$ Amt", "usdamt", 56, kMoney, true)};
    }
    // Deductions: the spreadsheet's code footer prints with Totals Only; the allowances' always.
    const bool footerOnSheet = !o.deductions || o.totalsOnly;
    f.layout = codeListBuildLayout(sheet ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep1"), title, sheet, o.deductions && !sheet, cols, o,
                           footerOnSheet);
    if (!period) {
        f.layout->show(QStringLiteral("qrlyear"), false);
    }
    if (rep::Element* e = f.layout->findElement(QStringLiteral("qremanrange")))
        e->caption = vars().periodcaption;
    f.layout->rows = f.rows.get();
    return f.layout;
}

bool printCodeListing(const CodeListingOptions& o)
{
    Context& c = ctx();
    rep::MemoryRows* rows = nullptr;
    const rep::LayoutPtr lay = codeListingLayout(o, c.printmode, rows);
    CodeListingForm& f = *currentSession().kept<CodeListingForms>().form;
    const QString heldCallmode = c.callmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.callmode = o.callmode;
    if (trimmedIs(o.callmode, "P")) {
        c.fromperiod = o.fromperiod;
        c.toperiod = o.toperiod;
    }
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(o.newPage && !o.totalsOnly ? QStringLiteral("Yes") : QStringLiteral("No"));
    r.newpagebox = &page;
    if (trimmedIs(c.printmode, "E"))
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    r.newpagebox = nullptr;
    c.callmode = heldCallmode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    return out;
}

bool codeListingPreview(const CodeListingOptions& o, CodeListingResult& out, Progress* progress)
{
    if (!runCodeListing(o, out, progress))
        return false;
    return printCodeListing(o);
}

} // namespace qv
