/*
 * Breaks each selected employee's net pay into notes and loose change, stores the result in QVCOIN
 * and lays it out for print or spreadsheet. analyseCash reads its lookups and the staff into
 * memory, walks the staff once writing coin rows and gathering pay-master marks, then writes the
 * marks and pay-point totals before it commits or rolls back. The rows it returns go to
 * printCashAnalysis, which copies them into a form whose layout finds each figure by field name.
 * Shared session state (the context, the report variables and the kept forms) carries settings
 * between these steps and the report routines, so it is set just before the calls that rely on it.
 */
#include "payments/cashanalysis.h"

#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/notebreakdown.h"
#include "common/passwords.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/filteredselect.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "employees/employeenames.h"
#include "employees/reportworkrows.h"
#include "payments/paymenttext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace qv {

namespace {

using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::LayoutPtr;
using rep::MemoryRows;

const QString kY = QStringLiteral("Y");
const QString kCountMask = QStringLiteral("#,##0");
const QString kAmountMask = QStringLiteral("#,##0.00");
// Index 0 is a filler: notes are numbered 1 to 7 here, as in CashRow::count and CashRow::amount,
// so the same d serves captions, fields and columns.
const char* const kNoteCaptions[8] = {"", "$100", "$50", "$20", "$10", "$5", "$2", "$1"};

// The names the layout elements look their values up by. Their order is the order in which
// cashRowsOf appends values, so a field added here needs its value at the same place there.
QStringList rowFields()
{
    QStringList f{QStringLiteral("ppt"), QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name")};
    for (int d = 1; d <= 7; ++d) f << QStringLiteral("c%1").arg(d);
    for (int d = 1; d <= 7; ++d) f << QStringLiteral("a%1").arg(d);
    f << QStringLiteral("loose") << QStringLiteral("total");
    return f;
}

// Turns the analysed rows into the cursor a layout reads. Each row gives 20 values by position: 4
// texts, 7 counts, 7 amounts, the loose change and the total. The total is worked out here because
// the layout sums it as a field of its own.
std::unique_ptr<MemoryRows> cashRowsOf(const std::vector<CashRow>& rows)
{
    auto m = std::make_unique<MemoryRows>(rowFields());
    for (const CashRow& r : rows) {
        QVariantList v{r.ppt, r.pptdesc, r.number, r.name};
        for (int d = 1; d <= 7; ++d) v << r.count[std::size_t(d)];
        for (int d = 1; d <= 7; ++d) v << r.amount[std::size_t(d)];
        v << r.loose << r.total();
        m->append(v);
    }
    return m;
}

// Columns: number, name, a column per note, loose change, total.
struct Columns {
    // Only the starting positions are fixed; loose and total follow from the note columns. With
    // these figures note(1) is 140 and note(7) is 380, loose is 140 + 280 + 2 = 422 and total is
    // 474. Its 60 wide column ends at 534, inside the 539 the page heading takes, so a wider note
    // column must be checked against that edge.
    double number = 0, name = 30, notes = 140, noteWidth = 40, loose = 0, total = 0;
    Columns()
    {
        loose = notes + 7 * noteWidth + 2;
        total = loose + 52;
    }
    double note(int d) const { return notes + (d - 1) * noteWidth; }
};

// The figures of a line group: counts on the first line, amounts on the second; `sums` for the
// footers and the summary.
void addFigures(rep::Band& band, const QString& prefix, bool sums, double top, double size)
{
    const Columns x;
    for (int d = 1; d <= 7; ++d) {
        // The field name doubles as the end of the element name, so prefix "qrp_" gives "qrp_c1"
        // bound to field "c1". The prefix keeps the detail, footer and summary elements apart
        // within one layout.
        const QString c = QStringLiteral("c%1").arg(d), a = QStringLiteral("a%1").arg(d);
        Element count = sums ? Element::sum(prefix + c, x.note(d), top, c, kCountMask, x.noteWidth)
                             : Element::number(prefix + c, x.note(d), top, c, kCountMask, x.noteWidth);
        band.add(count).right().size(size);
        Element amount = sums ? Element::sum(prefix + a, x.note(d), top + 10, a, kAmountMask, x.noteWidth)
                              : Element::number(prefix + a, x.note(d), top + 10, a, kAmountMask, x.noteWidth);
        band.add(amount).right().size(size);
    }
    Element loose = sums ? Element::sum(prefix + QStringLiteral("loose"), x.loose, top, QStringLiteral("loose"), kAmountMask, 50)
                         : Element::number(prefix + QStringLiteral("loose"), x.loose, top, QStringLiteral("loose"), kAmountMask, 50);
    band.add(loose).right().size(size);
    Element total = sums ? Element::sum(prefix + QStringLiteral("total"), x.total, top, QStringLiteral("total"), kAmountMask, 60)
                         : Element::number(prefix + QStringLiteral("total"), x.total, top, QStringLiteral("total"), kAmountMask, 60);
    band.add(total).right().size(size);
}

// Note columns are headed on two lines, the note above and "Notes" below, matching the count line
// and amount line of each employee. The element names matter: the spreadsheet form looks up
// qrh1_loose, qrh2_loose and qrh2_total to change their captions.
void addColumnHeads(Layout& l, double size)
{
    const Columns x;
    rep::Band& ch = l.addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 22);
    ch.add(Element::label(QStringLiteral("qrh_number"), x.number, 10, QStringLiteral("Number"), 28)).size(size);
    ch.add(Element::label(QStringLiteral("qrh_name"), x.name, 10, QStringLiteral("Name"), 100)).size(size);
    for (int d = 1; d <= 7; ++d) {
        ch.add(Element::label(QStringLiteral("qrlnote%1").arg(d), x.note(d), 0, QString::fromLatin1(kNoteCaptions[d]), x.noteWidth))
            .right()
            .size(size);
        ch.add(Element::label(QStringLiteral("qrlnotes%1").arg(d), x.note(d), 10, QStringLiteral("Notes"), x.noteWidth))
            .right()
            .size(size);
    }
    ch.add(Element::label(QStringLiteral("qrh1_loose"), x.loose, 0, QStringLiteral("Loose"), 50)).right().size(size);
    ch.add(Element::label(QStringLiteral("qrh2_loose"), x.loose, 10, QStringLiteral("Change"), 50)).right().size(size);
    ch.add(Element::label(QStringLiteral("qrh1_total"), x.total, 0, QStringLiteral("Total"), 60)).right().size(size);
    ch.add(Element::label(QStringLiteral("qrh2_total"), x.total, 10, QStringLiteral("Amount"), 60)).right().size(size);
}

// Adds the bands both outputs share: pay-point heading, employee lines, pay-point totals and
// company totals. The group is formed on "ppt", and analyseCash hands its rows over sorted by that
// field, so a pay point's employees stand together under one heading.
void addBody(Layout& l, double size, bool pageHeadings)
{
    const Columns x;
    rep::Band& gh = l.addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 14);
    gh.groupField = QStringLiteral("ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 40)).bold().size(size);
    gh.add(Element::text(QStringLiteral("qrdppt"), 42, 2, QStringLiteral("ppt"), 30)).bold().size(size);
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 74, 2, QStringLiteral("pptdesc"), 200)).bold().size(size);
    rep::Band& dt = l.addBand(QStringLiteral("dtb"), BandKind::Detail, 22);
    dt.add(Element::text(QStringLiteral("qrd_number"), x.number, 0, QStringLiteral("number"), 28)).size(size);
    dt.add(Element::text(QStringLiteral("qrd_name"), x.name, 0, QStringLiteral("name"), 108)).size(size);
    addFigures(dt, QStringLiteral("qrd_"), false, 0, size);
    rep::Band& gf = l.addBand(QStringLiteral("gfbppt"), BandKind::GroupFooter, 36);
    // Ties the footer to the group header by band name; renaming "dtbppt" means changing it here
    // and in printCashAnalysis, which passes it to selectPrinted.
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlppttotals"), x.number, 2, QStringLiteral("Pay Point Totals"), 100)).bold().size(size);
    addFigures(gf, QStringLiteral("qrp_"), true, 2, size);
    gf.add(Element::label(QStringLiteral("qrlpptcount"), x.number, 24, QStringLiteral("Employees Printed"), 100)).size(size);
    gf.add(Element::count(QStringLiteral("qrp_count"), x.name + 80, 24, 40)).right().size(size);
    // The extra height makes room for the "End of Report" line at 40, which would fall outside a
    // band of 36.
    rep::Band& sm = l.addBand(QStringLiteral("smb"), BandKind::Summary, pageHeadings ? 52 : 36);
    sm.add(Element::label(QStringLiteral("qrlcototals"), x.number, 2, QStringLiteral("Company Totals"), 100)).bold().size(size);
    addFigures(sm, QStringLiteral("qrc_"), true, 2, size);
    sm.add(Element::label(QStringLiteral("qrlcocount"), x.number, 24, QStringLiteral("Employees Printed"), 100)).size(size);
    sm.add(Element::count(QStringLiteral("qrc_count"), x.name + 80, 24, 40)).right().size(size);
    if (pageHeadings)
        sm.add(Element::label(QStringLiteral("qrlend"), 200, 40, QStringLiteral("End of Report"), 140)).centre().size(size);
}

using paymenttext::is;

} // namespace

// Adds up in long double and rounds to double once at the end, so the cents of the loose change
// pick up less rounding error. Two $100 notes, one $20 note and 0.35 loose give 200 + 20 + 0.35 =
// 220.35.
double CashRow::total() const
{
    long double t = loose;
    for (int d = 1; d <= 7; ++d) t += amount[std::size_t(d)];
    return double(t);
}

// The early-pay status must match the choice exactly, whatever the mode. In modes "E" and "C" the
// net of the chosen currency must be above 0, and unless all staff are taken the payment method of
// that same currency must be "C". With US$ chosen, an employee paid cash only in local currency is
// therefore left out, but comes in under allStaff if his US$ net is above 0. Other modes than the
// four named select nobody.
bool cashEmployeeSelected(const QString& mode, const CashAnalysisOptions& o, const QString& status, const QString& pmethod,
                          const QString& nstpmethod, double net, double nstnet)
{
    if (status != o.early) return false;
    if (is(mode, "E") || is(mode, "C")) {
        if (o.allStaff) return o.usd ? nstnet > 0 : net > 0;
        return (is(pmethod, "C") && !o.usd && net > 0) || (is(nstpmethod, "C") && o.usd && nstnet > 0);
    }
    // These modes look at the local payment method alone: allStaff and usd play no part, and a net
    // of 0 does not exclude the employee.
    if (is(mode, "A") || is(mode, "N")) return is(pmethod, "C");
    return false;
}

// Must agree with the currency cashEmployeeSelected tested, or an employee chosen for one net
// would be analysed on the other. Modes "A" and "N" take the local net even when o.usd is left at
// its default of true.
double cashAmountOf(const QString& mode, const CashAnalysisOptions& o, double net, double nstnet)
{
    if (is(mode, "A") || is(mode, "N") || !o.usd) return net;
    return nstnet;
}

CashAnalysis analyseCash(const CashAnalysisOptions& o)
{
    Context& c = ctx();
    CashAnalysis out;
    Database& db = dm().ibquorin;
    RunTransaction run;
    // The pay-point table starts the run's totals from nothing. The analysis has no report number
    // of its own: one left by an earlier report would steer the totals into that report's columns.
    c.reportno = 0;
    c.callmode = QStringLiteral("C");
    // This comes before the walk because mark() adds to the pay-point totals it prepares. A
    // failure returns before anything is written, with no rows and `stopped` set.
    if (!e00readppts()) {
        out.stopped = true;   // the reason has been shown
        return out;
    }
    // The month-to-date nets and the pay points of the company, read once. An employee's rows are
    // found by his stored number (reportshared::numberKey): "9" and "    9" are two employees.
    using reportshared::numberKey;
    // Filled under numberKey but looked up later by Staff::number, the stored number with its
    // trailing blanks cut. Both forms must stay the same, or every employee would seem to have no
    // net.
    QHash<QString, std::pair<double, double>> nets;
    {
        QSqlQuery q = db.exec(QStringLiteral("select M3NUMBER, M3NET, M3NSTNET from QVMTD where M3COMP = ?"), {c.c2comp});
        while (q.next()) nets.insert(numberKey(q.value(0)), {q.value(1).toDouble(), q.value(2).toDouble()});
    }
    // Trimmed on both sides, unlike the mark keys, since this map only supplies the description to
    // print. A pay point not found here prints with an empty one.
    QHash<QString, QString> ppts;
    {
        QSqlQuery q = db.exec(QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ?"), {c.c2comp});
        while (q.next()) ppts.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    }
    // The employees that already have a QVCOIN row: theirs is rewritten, the others' inserted.
    QSet<QString> coined;
    {
        QSqlQuery q = db.exec(QStringLiteral("select C4NUMBER from QVCOIN where C4COMP = ?"), {c.c2comp});
        while (q.next()) coined.insert(numberKey(q.value(0)));
    }
    // The pay-master rows the run marks, by pay point and number, with their marks: a mark that
    // changes is rewritten, a missing row made.
    const auto markKey = [](QString ppt, const QString& number) {
        while (ppt.endsWith(QLatin1Char(' '))) ppt.chop(1);   // the key's leading blanks are part of it
        // Pay point " 5  " gives a key starting " 5|", so padding after the code makes no
        // difference while a blank before it does. The parameter is a copy, so cutting it leaves
        // the caller's text alone.
        return ppt + QLatin1Char('|') + numberKey(number);
    };
    QHash<QString, QString> marked;
    {
        QSqlQuery q = db.exec(QStringLiteral("select P5PPT, P5NUMBER, P5FMEDAID from QVPMASTER where P5COMP = ?"), {c.c2comp});
        while (q.next()) marked.insert(markKey(q.value(0).toString(), q.value(1).toString()), q.value(2).toString().trimmed());
    }
    const QString mode = c.p7flag122;
    // Settled once for the run, so every employee's pay is broken down from the same first note.
    const int firstNote = firstNoteIndex(c.p7flag69);
    // The current employees of the period, by the master file's own filter, read in one statement
    // of the columns the analysis needs.
    e28filtercurrentmaster();
    // The filter set on this shared table is borrowed as text for the query below, so
    // e28filtercurrentmaster has to run before it is read.
    Table& master = dm().qvmastertbl;
    QSqlQuery staff = selectFiltered(db, QStringLiteral("QVMASTER"),
                                     QStringLiteral("M1NUMBER, M1NAME, M1FIRST, M1PPT, M1STATUS, M1PMETHOD, M1NSTPMETHOD"),
                                     QStringLiteral("M1COMP = ?"), {c.c2comp}, master.filtered() ? master.filter() : QString(),
                                     QStringLiteral("M1NUMBER"));
    // For names, status and payment methods, where blanks on either side mean nothing. Numbers and
    // pay points go through key() instead.
    const auto text = [&staff](int i) { return staff.value(i).toString().trimmed(); };
    // Both statements take the same 17 values in the same order: seven counts, seven amounts, the
    // loose change, the company and the number. That lets the walk bind one list to either, and is
    // why the insert names its key columns last. The first count, for the $100 note, goes into
    // C4Z50K and its amount into C4ZAMT1.
    const QString update = QStringLiteral("update QVCOIN set C4Z50K = ?, C4Z20K = ?, C4Z10K = ?, C4Z5K = ?, C4Z1K = ?, "
                                          "C4Z5C = ?, C4Z1C = ?, C4ZAMT1 = ?, C4ZAMT2 = ?, C4ZAMT3 = ?, C4ZAMT4 = ?, "
                                          "C4ZAMT5 = ?, C4ZAMT6 = ?, C4ZAMT7 = ?, C4REM = ? where C4COMP = ? and C4NUMBER = ?");
    const QString insert = QStringLiteral("insert into QVCOIN (C4Z50K, C4Z20K, C4Z10K, C4Z5K, C4Z1K, C4Z5C, C4Z1C, C4ZAMT1, "
                                          "C4ZAMT2, C4ZAMT3, C4ZAMT4, C4ZAMT5, C4ZAMT6, C4ZAMT7, C4REM, C4COMP, C4NUMBER) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    struct Staff {
        QString number, name, ppt, status, pmethod, nstpmethod, surname, first;
    };
    // The staff query is read to its end into this list before the walk writes its first row.
    std::vector<Staff> current;
    // A fixed-width key keeps its leading blanks and loses the blanks the driver pads it with.
    const auto key = [&staff](int i) {
        QString k = staff.value(i).toString();
        while (k.endsWith(QLatin1Char(' '))) k.chop(1);
        return k;
    };
    while (staff.next())
        current.push_back({key(0), (text(1) + QLatin1Char(' ') + text(2)).trimmed(), key(3), text(4), text(5), text(6), text(1),
                           text(2)});
    // Every employee read, selected or not, gets his pay-master row of the run marked with the
    // selection; a selected one counts in his pay point's totals, which mark it printable. Marks
    // that change are written after the walk: the rows that exist a pay point and a mark at a time,
    // the rows that are missing one by one.
    struct Mark {
        // The names are filled only for rows to be inserted; an update needs just the pay point
        // and number.
        QString ppt, number, surname, first;
    };
    QHash<QString, std::vector<Mark>> changed;   // "<flag>|<ppt>": rows to rewrite
    std::vector<std::pair<QString, Mark>> missing;
    // Does two jobs for one employee: counts him in his pay point when selected, and queues his
    // pay-master row if its mark must change. It writes nothing to QVPMASTER itself; writeMarks
    // does that later.
    const auto mark = [&](const Staff& s, bool selected) {
        const QString flag = selected ? kY : QStringLiteral("N");
        // e03pptflag takes no arguments, so the employee is handed over through these shared
        // fields. They are set afresh each time so that nothing of the previous employee carries
        // over.
        c.c7ppt = s.ppt;
        c.willprint = flag;
        c.repcounted = QStringLiteral("N");
        c.repbtotal1 = 0;
        c.repbtotal2 = 0;
        vars().repamt2 = 0;
        if (selected) e03pptflag();
        c.willprint = QStringLiteral("N");
        const QString at = markKey(s.ppt, s.number);
        const auto stored = marked.constFind(at);
        // A stored "N" for an employee now selected is queued under "Y|" and his pay point; a
        // stored "Y" needs no write and returns. A key not stored at all is queued for insertion,
        // with the names the new row needs.
        if (stored == marked.cend()) {
            missing.push_back({flag, {s.ppt, s.number, s.surname, s.first}});
        } else if (*stored != flag) {
            changed[flag + QLatin1Char('|') + s.ppt].push_back({s.ppt, s.number, {}, {}});
        } else {
            return;
        }
        // Remembers the new mark, so the same pay point and number met again is not queued for a
        // second insert.
        marked.insert(at, flag);
    };
    // Builds the error, without throwing it, so that the batch update and the insert report a
    // refused row in the same words.
    const auto markFailed = [](const Mark& m, const DbError& e) {
        return DbError(kPostingErrorEmployee + m.number.trimmed() + QStringLiteral(" Pay Point ") + m.ppt + QLatin1Char(' ') +
                       failureCause(e));
    };
    const auto writeMarks = [&] {
        // A batch binds at most 203 values: the mark, the company, the pay point and up to 200
        // numbers. 450 rows of one pay point go out as 200, 200 and 50.
        constexpr std::size_t kChunk = 200;
        const QString one = QStringLiteral("update QVPMASTER set P5FMEDAID = ? where P5COMP = ? and P5PPT = ? and P5NUMBER = ?");
        const auto exec = [&db](const QString& sql, const QVariantList& values) {
            QSqlQuery& q = db.prepared(sql);
            for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
            if (!q.exec()) throw DbError(q.lastError().text());
        };
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            // The mark is cut from the key at the first bar. The pay point is taken from the rows
            // instead, so a bar inside its code would do no harm.
            const QString flag = it.key().section(QLatin1Char('|'), 0, 0);
            const std::vector<Mark>& rows = it.value();
            for (std::size_t from = 0; from < rows.size(); from += kChunk) {
                const std::size_t n = std::min(kChunk, rows.size() - from);
                // One pay point serves the whole batch because `changed` is grouped by mark and
                // pay point.
                QVariantList values{flag, c.c2comp, rows[from].ppt};
                for (std::size_t i = 0; i < n; ++i) values << rows[from + i].number;
                try {
                    // The first marker is written out and n - 1 are added, so n = 3 gives "in (?,
                    // ?, ?)". The loop condition keeps n at 1 or more.
                    exec(QStringLiteral("update QVPMASTER set P5FMEDAID = ? where P5COMP = ? and P5PPT = ? and P5NUMBER in (?") +
                             QStringLiteral(", ?").repeated(int(n) - 1) + QStringLiteral(")"),
                         values);
                } catch (const DbError&) {
                    // The statement changed nothing: the rows again one by one name the one refused.
                    for (std::size_t i = 0; i < n; ++i) {
                        const Mark& m = rows[from + i];
                        try {
                            exec(one, {flag, c.c2comp, m.ppt, m.number});
                        } catch (const DbError& e) {
                            throw markFailed(m, e);
                        }
                    }
                    // Reached when every row went through singly: the batch error is still raised,
                    // so the run fails rather than going on after a refused statement.
                    throw;
                }
            }
        }
        for (const auto& [flag, m] : missing) {
            QString surname, first;
            a79smallname(m.surname, surname, 25);
            a79smallname(m.first, first, 20);
            try {
                exec(QStringLiteral("insert into QVPMASTER (P5FMEDAID, P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME) "
                                    "values (?, ?, ?, ?, ?, ?)"),
                     {flag, c.c2comp, m.ppt, m.number, surname, first});
            } catch (const DbError& e) {
                throw markFailed(m, e);
            }
        }
    };
    for (const Staff& s : current) {
        // Counted before the selection, so `read` includes the employees left out.
        ++out.read;
        // An employee without a month-to-date row counts as 0 in both currencies. Modes "E" and
        // "C" then leave him out, while "A" and "N" still analyse a cash-paid one, at 0.
        const auto [net, nstnet] = nets.value(s.number, {0.0, 0.0});
        if (!cashEmployeeSelected(mode, o, s.status, s.pmethod, s.nstpmethod, net, nstnet)) {
            // Left out of the cash, but his pay-master row must still say "N", or a "Y" from an
            // earlier run would stand. His QVCOIN row is not touched.
            mark(s, false);
            continue;
        }
        const NoteBreakdown b = breakIntoNotes(cashAmountOf(mode, o, net, nstnet), firstNote);
        CashRow row;
        row.ppt = s.ppt;
        row.pptdesc = ppts.value(row.ppt.trimmed());
        row.number = s.number;
        row.name = s.name;
        // Filled in the order the two statements expect: counts in the first loop, amounts in a
        // second, then the loose change and the keys. Joining the loops would mix counts with
        // amounts.
        QVariantList values;
        for (int d = 1; d <= 7; ++d) {
            row.count[std::size_t(d)] = b.count[std::size_t(d)];
            row.amount[std::size_t(d)] = double(b.amount[std::size_t(d)]);
            values << row.count[std::size_t(d)];
        }
        for (int d = 1; d <= 7; ++d) values << row.amount[std::size_t(d)];
        row.loose = double(b.loose);
        values << row.loose << c.c2comp << s.number;
        try {
            // `coined` is not added to during the walk; it relies on the staff query giving each
            // number once.
            QSqlQuery& q = db.prepared(coined.contains(s.number) ? update : insert);
            for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
            if (!q.exec()) throw DbError(q.lastError().text());
        } catch (const DbError& e) {
            // Leaves the walk at the first refused row, before any mark is written and before the
            // commit. The number is trimmed only for the message.
            throw DbError(QStringLiteral("Qvcoin Posting Error Employee Number ") + s.number.trimmed() + QLatin1Char(' ') +
                          failureCause(e));
        }
        mark(s, true);
        out.rows.push_back(row);
    }
    // The order counts: the marks and pay-point totals are complete only after the last employee,
    // and both must be written before the run is committed.
    writeMarks();
    e04updateppt();
    // The rows printed are in hand: an operator with enquiry access leaves the coinage the pay run
    // stored, and the marks and totals, as they were.
    if (enquiryOnly())
        run.rollback();
    else
        run.commit();
    // Sorted as text with leading blanks kept, so right-aligned codes come out in number order: "
    // 9" comes before "   10", whereas "9" would come after "10". It affects only the returned
    // rows, so it can follow the end of the transaction.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const CashRow& a, const CashRow& b) {
        return a.ppt != b.ppt ? a.ppt < b.ppt : a.number < b.number;
    });
    return out;
}

// US$ with all staff in mode "C" gives "Cash by Employee US$ All". In modes "A" and "N" no
// currency is named, but " All" still follows allStaff.
QString cashFileTitle(const QString& mode, const CashAnalysisOptions& o)
{
    QString title = QStringLiteral("Cash by Employee");
    if (is(mode, "C") || is(mode, "E")) title += o.usd ? QStringLiteral(" US$") : QStringLiteral(" ZWG");
    if (o.allStaff) title += QStringLiteral(" All");
    return title;
}

QString cashFileName(const QString& mode, const CashAnalysisOptions& o, const QString& ext)
{
    // Fills vars().filedate, which the next statement reads, so it has to come first.
    h44filedate();
    return ctx().c2comp + QLatin1Char(' ') + cashFileTitle(mode, o) + QLatin1Char('-') + vars().filedate.trimmed() +
           QLatin1Char('.') + ext;
}

// ---- the layout forms ----

Tqvqcoinprint::Tqvqcoinprint() : LayoutForm(QStringLiteral("Tqvqcoinprint"))
{
    // The labels made with an empty caption are placeholders filled in by name before output;
    // printCashAnalysis looks up qrlearly and qrlrunon, so those names must stay as they are.
    auto l = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Coinage By Employee within Pay Point");
    rep::Band& ph = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 44);
    auto lab = [&](const char* n, double left, double top, const QString& cap, double w) -> Element& {
        return ph.add(Element::label(QString::fromLatin1(n), left, top, cap, w)).size(8);
    };
    lab("qrlcomp", 0, 0, QString(), 260).bold();
    lab("qrltitle", 270, 0, l->title, 269).bold();
    lab("qrlrunon", 0, 14, QString(), 170);
    lab("qrldate", 175, 14, QString(), 180);
    lab("qrlfrom", 360, 14, QString(), 179);
    lab("qrlupdates", 0, 28, QString(), 170);
    lab("qrlearly", 175, 28, QString(), 180);
    lab("qrlversion", 360, 28, QString(), 179);
    addColumnHeads(*l, 7);
    addBody(*l, 7, true);
    rep::Band& pf = l->addBand(QStringLiteral("pfb"), BandKind::PageFooter, 14);
    pf.add(Element::label(QStringLiteral("qrlprog"), 0, 2, QString(), 120)).size(8);
    // Starts as a label to get its place and caption, then is changed to a page number element
    // before the band takes it.
    Element page = Element::label(QStringLiteral("qrlpage"), 439, 2, QStringLiteral("Page "), 100);
    page.kind = rep::ElementKind::PageNumber;
    page.alignment = 1;
    page.font.pointSize = 8;
    pf.add(page);
    QuickRep1 = l;
}

// The form owns the cursor and the layout holds only a plain pointer to it. Clearing the cursors
// ends the old one, so the pointer must be set again before the layout is used.
void Tqvqcoinprint::open(const std::vector<CashRow>& rows)
{
    cursors_.clear();
    cursors_.push_back(cashRowsOf(rows));
    QuickRep1->rows = cursors_.back().get();
}

// Has a title band in place of the printed form's page header and no page footer, so headings are
// not repeated through the sheet.
Tqvqcoinexcel::Tqvqcoinexcel() : LayoutForm(QStringLiteral("Tqvqcoinexcel"))
{
    auto l = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    l->title = QStringLiteral("Coinage By Employee");
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    t.add(Element::label(QStringLiteral("qrlcomp1"), 0, 0, QString(), 130));
    t.add(Element::label(QStringLiteral("qrltitle1"), 140, 0, l->title, 200));
    t.add(Element::label(QStringLiteral("qrlearly"), 0, 12, QString(), 130));
    addColumnHeads(*l, 7);
    // The spreadsheet calls the loose change by its full name.
    l->element(QStringLiteral("qrh1_loose")).caption = QStringLiteral("Loose Change");
    // The second heading line is emptied for these two columns because the first now says it all:
    // "Loose Change" and "Total".
    l->element(QStringLiteral("qrh2_loose")).caption = QString();
    l->element(QStringLiteral("qrh2_total")).caption = QString();
    addBody(*l, 7, false);
    QuickRep2 = l;
}

// Same ownership as the printed form: the layout's pointer is good only while this form keeps the
// cursor.
void Tqvqcoinexcel::open(const std::vector<CashRow>& rows)
{
    cursors_.clear();
    cursors_.push_back(cashRowsOf(rows));
    QuickRep2->rows = cursors_.back().get();
}

// Held by the session, not by the caller, so a form and its rows outlive printCashAnalysis until
// the next output of the same kind replaces them.
CoinForms& coinforms() { return currentSession().kept<CoinForms>(); }

// Builds a fresh form for each output, so captions set for an earlier run cannot linger. The rows
// are copied into the form, and the caller's vector is not needed afterwards.
bool printCashAnalysis(const std::vector<CashRow>& rows, const QString& earlyCaption)
{
    Context& c = ctx();
    ReportVars& r = repvars();
    CoinForms& forms = coinforms();
    c.callmode = QStringLiteral("C");
    r.headingmode = QStringLiteral("X");
    if (c.printmode == QLatin1String("E")) {
        forms.qvqcoinexcel = std::make_unique<Tqvqcoinexcel>();
        Tqvqcoinexcel& f = *forms.qvqcoinexcel;
        f.open(rows);
        f.QuickRep2->element(QStringLiteral("qrlearly")).caption = earlyCaption;
        f.QuickRep2->element(QStringLiteral("qrlcomp1")).caption = c.c2comp + QLatin1Char(' ') + c.c2name;
        f.selectSpreadsheet(f.QuickRep2);
        // This layout carries its company caption in qrlcomp1, set directly above, and has no
        // program or version label. The shared heading slots are therefore emptied after the
        // layout is selected and before n114pdatehds runs.
        r.headprog = {};
        r.headcomp = {};
        r.headversion = {};
        return n114pdatehds();
    }
    forms.qvqcoinprint = std::make_unique<Tqvqcoinprint>();
    Tqvqcoinprint& f = *forms.qvqcoinprint;
    f.open(rows);
    f.QuickRep1->element(QStringLiteral("qrlearly")).caption = earlyCaption;
    f.QuickRep1->element(QStringLiteral("qrlrunon")).caption =
        QStringLiteral("Run on ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    f.selectPrinted(f.QuickRep1, QStringLiteral("dtbppt"));
    return n114pdatehds();
}

} // namespace qv
