// The year-to-date code summary files.
#include "reports/ytd/ytdcodesummary.h"

#include "common/ytdvalues.h"
#include "common/codesinuse.h"
#include "common/filters.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/common/commonqueries.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace qv {

namespace {

// Adds up one year's allowance or deduction lines per employee and code, and turns the sums into
// comma-separated lines or stored print columns. a120longsumm drives the run: it takes the code
// columns from the control totals, reads the sums in one grouped query, lists the year's employees
// in pay point order and then makes one pass over them. Inside that pass mode "E" collects text
// lines, while other modes update each employee's work row. Pay point marks follow in the same
// transaction, and the file is written once that is committed. Several helpers are steered through
// the shared context, so they set its fields for the call and put them back.
const QString kValueMask = QStringLiteral("##0.##");
// The work row has fields p5amt1 to p5amt13. The update statement always names all of them, and
// the bind positions after them are counted from this constant.
constexpr int kStoredColumns = 13;

// The mask holds no thousands separator, so a formatted value cannot bring an extra comma into a
// comma-separated line.
QString value(long double v) { return formatFloat(v, kValueMask); }

// The employees' sums per code of the year and periods: number -> (code -> sum).
QHash<QString, QHash<int, long double>> readSums(const CodeSummaryOptions& o)
{
    // Report 112 sums the value expression given by ytdAllowValue(), which goes into the select in
    // place of %1; the deductions sum y2amt directly. Both statements take the same four bound
    // values in the same order.
    const bool allow = o.report == 112;
    const QString sql = allow ? QStringLiteral("select y1number, y1allow, sum(%1) from qvytdallow where y1comp = ? and y1year = ? and "
                                               "y1period >= ? and y1period <= ? group by y1number, y1allow").arg(ytdAllowValue())
                              : QStringLiteral("select y2number, y2dedn, sum(y2amt) from qvytddedn where y2comp = ? and y2year = ? and "
                                               "y2period >= ? and y2period <= ? group by y2number, y2dedn");
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp, o.year, o.fromperiod, o.toperiod});
    QHash<QString, QHash<int, long double>> out;
    // Adding with += rather than assigning means that stored numbers which numberKey turns into
    // the same key are summed together. a120longsumm must look employees up through the same
    // numberKey.
    while (q.next())
        out[reportshared::numberKey(q.value(0))][q.value(1).toInt()] += (long double)q.value(2).toDouble();
    return out;
}

// The code columns: the codes the company's control totals carry in the periods, restricted to
// the listed codes, in the order met.
std::vector<int> codeColumns(const CodeSummaryOptions& o)
{
    Context& c = ctx();
    const int keepYear = c.viewyear, keepFrom = c.fromperiod, keepTo = c.toperiod;
    const QString keepMode = c.modeflag, keepRange = c.periodrange, keepListed = c.listedcodesonly;
    // m93storecodes takes its year, periods and options from the context, so the options of this
    // run are lent to it and the caller's values put back straight after. The resulting lists stay
    // in the context and are copied out below.
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    c.modeflag = QStringLiteral("N");
    c.periodrange = QStringLiteral("N");
    c.listedcodesonly = QStringLiteral("Y");
    m93storecodes();
    c.viewyear = keepYear;
    c.fromperiod = keepFrom;
    c.toperiod = keepTo;
    c.modeflag = keepMode;
    c.periodrange = keepRange;
    c.listedcodesonly = keepListed;
    std::vector<int> codes;
    if (o.report == 112)
        for (int i = 1; i <= c.allowcodecount; ++i)   // the lists start at 1
            codes.push_back(c.allowcodes[size_t(i)]);
    else
        for (int i = 1; i <= c.dedncodecount; ++i)
            codes.push_back(c.dedncodes[size_t(i)]);
    return codes;
}

// A pay point as the marks key it: the stored code without the blanks after it.
QString summaryPptKey(QString ppt)
{
    // Only blanks at the end go: "01  " becomes "01", while a leading blank stays part of the key.
    // Both the counting of printed employees and the lookup by pay point go through here, so
    // differently padded codes still meet.
    while (ppt.endsWith(QLatin1Char(' ')))
        ppt.chop(1);
    return ppt;
}

// The work rows of the year's employees (the filter of the year-to-date scope), in their order.
struct WorkRow {
    QString ppt, number;
};
std::vector<WorkRow> yearEmployees(const CodeSummaryOptions& o)
{
    Context& c = ctx();
    const QString keepScope = c.staffscope, keepFlag = c.p7flag1;
    const int keepYear = c.viewyear, keepFrom = c.fromperiod;
    // e38pmasterdate builds its condition in c.filtertext from these context fields. The text is
    // cleared first, and the finished filter is copied to a local before the borrowed fields are
    // restored.
    c.staffscope = QStringLiteral("Y");
    c.p7flag1 = QStringLiteral("N");   // the work rows in pay point and number order
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    // The condition of the year-to-date work rows (e23filterytdpmaster's), on this company.
    c.filtertext.clear();
    e38pmasterdate();
    const QString filter = withCompany(c.filtertext, QStringLiteral("p5"));
    c.staffscope = keepScope;
    c.p7flag1 = keepFlag;
    c.viewyear = keepYear;
    c.fromperiod = keepFrom;
    // The same filter on a cursor of the two fields the files need, in the work rows' order.
    Table keys(dm().ibquorin, QStringLiteral("ytdsummaryrows"), QStringLiteral("QVPMASTER"));
    // Just these three fields are declared, so another field needed from the rows has to be added
    // here as well as to WorkRow. The number is kept as stored because the later update of
    // qvpmaster matches on it.
    keys.setDeclaredFields({QStringLiteral("P5COMP"), QStringLiteral("P5PPT"), QStringLiteral("P5NUMBER")});
    keys.setIndexFieldNames(QStringLiteral("P5COMP;P5PPT;P5NUMBER"));
    keys.setFilter(filter);
    keys.setFiltered(true);
    keys.open();
    std::vector<WorkRow> rows;
    for (keys.first(); !keys.eof(); keys.next())
        rows.push_back({keys.field(QStringLiteral("p5ppt")).asString(), keys.field(QStringLiteral("p5number")).asString()});
    keys.close();
    return rows;
}

// The pay points' marks for the printed layout: each pay point of the company (the totals row
// "999" aside) is marked printed with its count of employees printed, or unmarked with none. The
// employees' stored pay point is matched without the blanks after it.
void markSummaryPayPoints(const QHash<QString, int>& printedAt)
{
    const QString comp = ctx().c2comp;
    QStringList ppts;
    {
        // The codes are read into a list and the query is gone before the first update, so the
        // table is not changed while a select on it is still open.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1ppt from qvppt where p1comp = ? and p1ppt <> '999'"), {comp});
        while (q.next())
            ppts << q.value(0).toString();
    }
    QSqlQuery& mark = dm().ibquorin.prepared(QStringLiteral("update qvppt set p1print = ?, p1count1 = ? where p1comp = ? and p1ppt = ?"));
    for (const QString& stored : std::as_const(ppts)) {
        // A pay point missing from the map gets 0 and is marked "N", which also clears a mark left
        // by an earlier run. The lookup uses the shortened key, but the update binds the code
        // exactly as stored.
        const int printed = printedAt.value(summaryPptKey(stored), 0);
        mark.bindValue(0, printed > 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        mark.bindValue(1, printed);
        mark.bindValue(2, comp);
        mark.bindValue(3, stored);
        if (!mark.exec())
            throw DbError(QStringLiteral("update qvppt: ") + mark.lastError().text());
        mark.finish();
    }
}

} // namespace

std::function<bool(int)>& summaryWriteFault()
{
    // The static lives for the whole program and is handed out by reference, so a test can assign
    // to it. Empty is the normal state and means no line is refused.
    static std::function<bool(int)> hook;
    return hook;
}

QString codeSummaryHeading(int report, const std::vector<int>& codes)
{
    // Codes 1 and 5 of report 112 give "Ppt,Number,Salary,  Cd 1,  Cd 5,". The Salary heading has
    // to go with the extra first value that a120longsumm takes for the same report.
    QString h = report == 112 ? QStringLiteral("Ppt,Number,Salary,") : QStringLiteral("Ppt,Number,");
    for (int code : codes)
        h += QStringLiteral("  Cd ") + QString::number(code) + QLatin1Char(',');
    return h;
}

QString codeSummaryLine(const QString& ppt, const QString& number, const std::vector<long double>& values)
{
    QString l = ppt + QLatin1Char(',') + number + QLatin1Char(',');
    for (long double v : values)
        l += value(v) + QLatin1Char(',');
    return l;
}

QString codeSummaryTotals(const std::vector<long double>& totals)
{
    QStringList parts;
    for (long double v : totals)
        parts << value(v);
    // The empty first field and "end" fill the pay point and number columns, so each total stands
    // under its own code. Unlike the employee lines there is no comma after the last value.
    return QStringLiteral(",end,") + parts.join(QLatin1Char(','));
}

bool writeSummaryFile(const QString& path, const QStringList& lines, QString* error)
{
    QSaveFile f(path);
    // Opened without the text flag, so the CR LF added to each line reaches the file unchanged on
    // every platform.
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    int n = 0;
    for (const QString& line : lines) {
        ++n;
        const QByteArray bytes = rep::toCp1252(line) + QByteArrayLiteral("\r\n");
        // The hook is asked first, and a refusal skips the write. A short write counts as a
        // failure too. When the hook refuses, the file itself has no error, so the message names
        // the line, counted from 1.
        if ((summaryWriteFault() && !summaryWriteFault()(n)) || f.write(bytes) != bytes.size()) {
            if (error)
                *error = f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("write failed at line ") + QString::number(n);
            f.cancelWriting();
            return false;
        }
    }
    // The temporary file replaces the target here. Errors can still surface at this point, so
    // success is reported only after commit() has returned true.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

CodeSummaryResult a120longsumm(const CodeSummaryOptions& o)
{
    CodeSummaryResult r;
    const bool sheet = o.printmode == QLatin1String("E");
    const bool salary = o.report == 112;
    QStringList lines;
    try {
        RunTransaction run;
        Progress& p = progress();
        n490resetfmedaid();
        r.codes = codeColumns(o);
        const QHash<QString, QHash<int, long double>> sums = readSums(o);
        const std::vector<WorkRow> rows = yearEmployees(o);
        p.start(qint64(rows.size()), QStringLiteral("Year to Date Summary"));
        lines << codeSummaryHeading(o.report, r.codes);
        // With the salary, three codes make four columns. The values, the totals and the heading
        // all follow this layout: salary first if present, then the codes in the order of r.codes.
        const size_t columns = r.codes.size() + (salary ? 1 : 0);
        std::vector<long double> totals(columns, 0.0L);
        QSqlQuery* store = nullptr;
        if (!sheet) {
            QStringList sets;
            // Builds "p5amt1 = ?" to "p5amt13 = ?"; the mark and the three key fields follow, so
            // their bind positions are 13 to 16.
            for (int i = 1; i <= kStoredColumns; ++i)
                sets << QStringLiteral("p5amt%1 = ?").arg(i);
            store = &dm().ibquorin.prepared(QStringLiteral("update qvpmaster set ") + sets.join(QStringLiteral(", ")) +
                                            QStringLiteral(", p5fmedaid = ? where p5comp = ? and p5ppt = ? and p5number = ?"));
        }
        static const QHash<int, long double> kNone;
        QHash<QString, int> printedAt;   // employees printed, by pay point
        int done = 0;
        for (const WorkRow& w : rows) {
            p.step();
            const auto found = sums.constFind(reportshared::numberKey(w.number));
            // An employee without sums reads from the shared empty table, which is static so that
            // the reference stays valid. Such an employee still passes through the loop, with all
            // values 0.
            const QHash<int, long double>& mine = found == sums.cend() ? kNone : found.value();
            // Each employee's values start from 0.
            std::vector<long double> values(columns, 0.0L);
            long double rowtotal = 0;
            bool printed = false;
            size_t at = 0;
            // Moves one column on with each call, even for a zero, so that value and total stay
            // under the right code. It must therefore be called exactly once per column, in
            // heading order.
            auto take = [&](int code) {
                const long double v = mine.value(code, 0.0L);
                if (v != 0) {
                    values[at] = v;
                    totals[at] += v;
                    rowtotal += v;
                    printed = true;
                }
                ++at;
            };
            if (salary)
                take(0);
            for (int code : r.codes)
                take(code);
            if (printed) {
                ++r.printed;
                ++printedAt[summaryPptKey(w.ppt)];
            }
            if (sheet) {
                if (rowtotal != 0)
                    lines << codeSummaryLine(w.ppt, w.number, values);
            } else {
                // All 13 fields are written every time: with four columns p5amt5 to p5amt13 become
                // 0, so nothing remains from an earlier run. Values past the thirteenth are not
                // stored but still count in the totals line.
                for (int i = 0; i < kStoredColumns; ++i)
                    store->bindValue(i, double(size_t(i) < values.size() ? values[size_t(i)] : 0.0L));
                store->bindValue(kStoredColumns, printed ? QStringLiteral("Y") : QStringLiteral("N"));
                store->bindValue(kStoredColumns + 1, ctx().c2comp);
                store->bindValue(kStoredColumns + 2, w.ppt);
                store->bindValue(kStoredColumns + 3, w.number);
                if (!store->exec())
                    throw DbError(QStringLiteral("update qvpmaster: ") + store->lastError().text());
            }
            // Called before the commit with a row count that starts at 1, so an exception thrown
            // from it leaves the run uncommitted.
            if (o.afterRow)
                o.afterRow(++done);
        }
        markSummaryPayPoints(printedAt);
        lines << codeSummaryTotals(totals);
        p.finish();
        run.commit();
    } catch (const DbError& err) {
        // r.ok is still false here, though codes and printed may already be filled, so callers
        // have to test ok first.
        dialogs().error(QStringLiteral("The Year to Date Summary could not be prepared\n") + err.message());
        return r;
    }
    QString error;
    if (!writeSummaryFile(o.path, lines, &error)) {
        dialogs().error(QStringLiteral("Cannot Create File ") + o.path + QLatin1Char('\n') + error);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace qv
