// "Import YTD Totals" (see ytdimport.h).
#include "input/ytdimport.h"

#include "common/context.h"
#include "common/text.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/importjob.h"
#include "input/inputhelpers.h"
#include "periods/takeon.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <map>
#include <memory>

namespace qv {

namespace {

using inputhelpers::db;

// One amount column of the code header, held in file order so that the n-th Column describes the
// n-th amount cell of each employee line.
struct Column {
    QChar kind;   // 'A', 'D', another letter, or none (a column without a code)
    int code = -1;
};

// Working state of one import, shared by the header reader, the line checks and the queued writes.
// Those writes keep a bare pointer to it, so it has to outlive the run.
struct YtdRun {
    const YtdImportOptions* o = nullptr;
    int headerLines = 2;
    int year = 0;
    std::vector<Column> columns;
    bool headerRead = false;
    std::map<int, QString> allowTypes;
    QHash<QString, double> salaries;   // the employees' master salary
    takeon::Postings postings;
};

// The figures of one line.
struct LineTotals {
    // In the coded layout, pension, nssa, nec, medaid and unionamt repeat amounts already counted
    // in dedns, and rounding repeats part of odedns, so these must not be added together.
    long double salary = 0, netsal = 0, earnings = 0, gross = 0, benefits = 0, paye = 0, dedns = 0, odedns = 0, net = 0, pension = 0,
                nssa = 0, nssai = 0, nec = 0, medaid = 0, rounding = 0, unionamt = 0;
};

// An amount cell: a plain number, empty or a lone "-" (a spreadsheet's zero) reading 0.
bool readCell(import::LineFields& f, import::Plan& p, long double& v)
{
    const QString t = f.next();
    if (t.isEmpty() || t == QLatin1String("-")) {
        v = 0;
        return true;
    }
    const auto n = import::plainNumber(t);
    if (!n) {
        p.refuse(import::quotedText(t) + QStringLiteral(" is not a plain number within 999,999,999.99"));
        return false;
    }
    v = *n;
    return true;
}

void readYtdHeader(YtdRun& run, import::LineFields& f, import::Plan& p)
{
    // Set before the cells are parsed. If one is refused, run.columns stays empty, and later lines
    // do not add the complaint that the header was not read.
    run.headerRead = true;
    for (int i = 0; i < 3; ++i) f.next();
    std::vector<Column> cols;
    for (int i = 0; i < 30 && !f.rest().isEmpty(); ++i) {
        const QString cell = f.next();
        if (cell.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) break;
        Column c;
        if (cell.size() > 1) {
            c.kind = cell.at(0).toUpper();
            QString code = cell;
            code.remove(cell.at(0));
            const auto n = import::plainWhole(code.trimmed());
            if (!n || *n < 0 || *n > 500)
                return p.refuse(QStringLiteral("header cell ") + import::quotedText(cell) + QStringLiteral(" names no code (a letter and a "
                                                                                                            "whole number from 0 to 500)"));
            c.code = *n;
        }
        // A blank or one-character cell is kept with code -1, because dropping it would shift the
        // later codes onto the wrong amounts.
        cols.push_back(c);
    }
    // Empty cells after the last named column (a trailing separator) are no columns.
    while (!cols.empty() && cols.back().code < 0) cols.pop_back();
    run.columns = cols;
}

// Builds the take-on record for one employee from the line's totals. The entries per code are
// added by checkLine afterwards.
takeon::TakeOn takeOnOf(const YtdRun& run, const import::Employee& e, const LineTotals& t)
{
    takeon::TakeOn k;
    k.number = e.number;
    k.ppt = e.ppt;
    k.cost = e.cost;
    k.year = run.year;
    k.kind = takeon::Kind::Import;
    // Dated the first day of the tax year, so year 2024 gives 01/01/2024.
    k.payDate = QStringLiteral("01/01/") + QString::number(run.year);
    auto& v = k.tran;
    auto m = [&](const char* col, long double a) { v.money(QLatin1String(col), a); };
    m("t1netsal", t.netsal), m("t1salary", t.salary), m("t1gross", t.gross), m("t1allows", t.earnings), m("t1xbonus", 0);
    m("t1ben", t.benefits), m("t1net", t.net), m("t1dedns", t.dedns), m("t1odedns", t.odedns), m("t1paye", t.paye);
    // The pension and union deductions of the line (codes 90 and 94).
    m("t1pensione", t.pension), m("t1union", t.unionamt);
    m("t1medaide", t.medaid), m("t1medaidtot", t.medaid);
    // The levy inside the PAYE, as the pay run counts it.
    m("t1aids", takeon::aidsLevyOf(t.paye));
    // The file carries a single NEC and a single NSSA figure, and each fills both of its columns
    // in the record.
    m("t1nece", t.nec), m("t1necc", t.nec), m("t1nssae", t.nssa), m("t1nssac", t.nssa), m("t1roundall", t.rounding);
    m("t1nssai", t.nssai);
    return k;
}

// Handles one file line: it reads the header, passes over the line, skips or refuses it, or queues
// a write in the plan. Nothing is posted here.
void checkLine(YtdRun& run, import::Job& job, import::LineFields& f, import::Plan& p)
{
    if (p.lineNo == 1 && !run.o->fixedLayout) return readYtdHeader(run, f, p);
    if (p.lineNo <= run.headerLines || f.rest().trimmed().isEmpty()) return;
    if (run.o->pptIncluded) {
        const QString cell = f.next();
        if (!cell.isEmpty()) {
            // Justified to three characters to match the form of the keys in job.ppts. The size of
            // the raw cell is tested as well, so an overlong one is turned away on its own length.
            // A blank cell leaves p.ppt untouched.
            p.ppt = a22rightjustify(cell, 3);
            if (cell.size() > 3 || !job.ppts.contains(p.ppt)) {
                // Read only so that the skipped line can be reported with its employee.
                p.employee = f.next();
                return p.skip(QStringLiteral("pay point ") + import::quotedText(cell) + QStringLiteral(" is not one of the company's"));
            }
        }
    }
    const import::Employee* e = import::lineEmployee(job, f.next(), p);
    if (!e) return;
    const QString surname = f.next();
    f.next();   // first name
    LineTotals t;
    std::vector<takeon::Entry> entries;
    if (run.o->fixedLayout) {
        long double a[10];
        for (long double& x : a)
            if (!readCell(f, p, x)) return;
        // The fixed layout takes gross and net as the file gives them and does not recompute them.
        // Benefits, pension, medical aid, union and rounding have no column and stay 0.
        t.salary = t.netsal = a[0];
        t.earnings = a[1];
        t.gross = a[2];
        t.paye = a[3];
        t.dedns = a[4];
        t.odedns = a[5];
        t.net = a[6];
        t.nssa = a[7];
        t.nec = a[8];
        t.nssai = a[9];
        // The leading flag is true for an earning and false for a deduction. With no codes in the
        // file, the totals are posted under set ones: other deductions under 1 and PAYE under 100,
        // for instance.
        entries = {{true, 0, 0, t.salary, 0, {}, {}},      {true, 92, 92, t.earnings, 0, {}, {}},
                   {false, 100, 100, t.paye, 0, {}, {}},   {false, 1, 1, t.odedns, 0, {}, {}},
                   {false, 87, 87, t.dedns, 0, {}, {}}};
    } else {
        if (!run.headerRead) return p.refuse(QStringLiteral("the code header (line 1) was not read"));
        for (const Column& c : run.columns) {
            long double a = 0;
            if (!readCell(f, p, a)) return;
            // The cell has been read by now, so skipping it keeps the following columns aligned.
            // Zero and negative amounts reach neither the totals nor the entries.
            if (c.code < 0 || a <= 0) continue;
            const int k = c.code;
            if (c.kind == QLatin1Char('A')) {
                if (k == 0) t.salary = t.netsal = a;
                const auto type = run.allowTypes.find(k);
                // Type "B" amounts count as benefits and stay out of earnings, gross and net,
                // though they are still posted as an entry.
                if (type != run.allowTypes.end() && type->second == QLatin1String("B")) {
                    t.benefits += a;
                } else {
                    // Code 0 is the salary and is kept apart from earnings. With neither code of
                    // type "B", A0 1000, A5 200, D90 50 and D100 150 give earnings 200, gross
                    // 1200, dedns 50, paye 150 and net 1000.
                    if (k > 0) t.earnings += a;
                    t.gross += a;
                    t.net += a;
                }
                entries.push_back({true, k, k, a, 0, {}, {}});
            } else if (c.kind == QLatin1Char('D')) {
                t.net -= a;
                // Codes below 86 and code 99 are other deductions, 100 and above are PAYE, and the
                // rest, 86 to 98, go to dedns.
                if (k < 86 || k == 99) t.odedns += a;
                else if (k >= 100) t.paye += a;
                else t.dedns += a;
                if (k == 90) t.pension += a;
                if (k == 91) {
                    t.nssa += a;
                    // This figure comes from the employee's master salary, not from the file, and
                    // is 0 when the number is not in run.salaries.
                    t.nssai = run.salaries.value(e->number);
                }
                if (k == 92) t.nec += a;
                if (k == 93) t.medaid += a;
                if (k == 94) t.unionamt += a;
                if (k == 99) t.rounding += a;
                entries.push_back({false, k, k, a, 0, {}, {}});
            }
            // A column of another kind is read and taken nowhere.
        }
        if (entries.empty()) return p.skip(QStringLiteral("no amount above 0"));
    }
    takeon::TakeOn k = takeOnOf(run, *e, t);
    k.entries = std::move(entries);
    YtdRun* r = &run;
    const YtdImportLine shown{e->number, surname, p.lineNo - 1};
    // The write runs later, so it holds its own copies of the record and the shown line. The
    // posting callback is called before the employee's take-on is replaced.
    p.writes([r, k, shown](Database&) {
        if (r->o->posting) r->o->posting(shown);
        takeon::replaceTakeOn(k, r->postings);
    });
}

} // namespace

QString ytdImportQuestion(const QString& path)
{
    return QStringLiteral("You are about to Import YTD Figures ") + QStringLiteral(" from ") + path;
}

bool importytdtotals(const YtdImportOptions& o, YtdImportResult* result, Progress* progress)
{
    YtdImportResult local;
    // A caller may pass no result. One that is passed is cleared first, so figures from an earlier
    // run cannot remain.
    YtdImportResult& r = result ? *result : local;
    r = {};
    const auto count = import::plainWhole(o.headerText.trimmed());
    if (!count || *count < 0) {
        r.message = kHeaderCountNotNumber;
        dialogs().message(r.message);
        return false;
    }
    auto run = std::make_unique<YtdRun>();
    run->o = &o;
    run->headerLines = *count;
    run->year = ctx().c2taxyear;

    import::TypeOps ops;
    ops.allEmployees = true;
    ops.majorRun = true;
    ops.header = 0;   // the line reader counts the header records itself
    ops.prepare = [&](import::Job& job) {
        QSqlQuery q = db().exec(QStringLiteral("select p1ppt from qvppt where p1comp = ?"), {job.comp});
        while (q.next()) job.ppts.insert(q.value(0).toString().left(3).rightJustified(3, QLatin1Char(' ')));
        // Pay point 999 is accepted even when the company has no row for it.
        job.ppts.insert(QStringLiteral("999"));
        QSqlQuery a = db().exec(QStringLiteral("select a1allow, a1type from qvallow where a1comp = ?"), {job.comp});
        while (a.next()) run->allowTypes[a.value(0).toInt()] = a.value(1).toString().trimmed();
        // Keyed by the first five characters of the number, which is what the lookup by e->number
        // in checkLine relies on.
        QSqlQuery m = db().exec(QStringLiteral("select m1number, m1salary from qvmaster where m1comp = ?"), {job.comp});
        while (m.next()) run->salaries.insert(m.value(0).toString().left(5), m.value(1).toDouble());
        return QString();
    };
    ops.line = [&](import::Job& job, import::LineFields& f, import::Plan& p) { checkLine(*run, job, f, p); };
    ops.check = [](import::Job&, const import::Employee&, import::LineFields&, import::Plan&) {};
    // Asks nothing and always agrees. It serves to queue one flush of the postings that the writes
    // of all lines share.
    ops.confirm = [&](import::Job& job, std::vector<import::Plan>&) {
        job.after.push_back([&](Database&) { run->postings.flush(); });
        return true;
    };

    import::ImportOptions io;
    io.entry = QStringLiteral("YTD Totals");
    io.headerLines = 0;
    io.pptIncluded = o.pptIncluded;
    io.remove = false;
    io.afterWrite = o.afterWrite;
    import::ImportResult ir;
    try {
        ir = import::runImport(ops, io, o.path, progress);
    } catch (const std::exception& e) {
        // What the run reads before the file (the pay points, codes and salaries) failed.
        r.message = QStringLiteral("The file was not imported: ") + failureCause(e);
        dialogs().message(r.message);
        return false;
    }
    r.committed = ir.committed;
    r.written = ir.written;
    r.refused = ir.refused;
    r.skipped = ir.skipped;
    r.message = ir.message;
    // The return value follows the commit, so a run that ends without one gives false, with the
    // reason left to r.message and the counts.
    return ir.committed;
}

} // namespace qv
