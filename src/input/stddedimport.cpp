// The standard deductions re-import file: its own line layout on the import frame.
#include "input/stddedimport.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/text.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "input/importhelpers.h"
#include "input/importjob.h"
#include "platform/dialogs.h"

#include <QHash>
#include <QSqlQuery>

#include <map>
#include <memory>

namespace qv::import {

namespace {

using importhelpers::kNotOnFile;

// Supplies runImport with the rules for posting one deduction code. stdDednLine turns each line
// into a refusal, a skip or a write, and postAmount carries out the write on two tables, the
// single rows and the year totals. A line with an unknown employee takes a longer path: it is
// skipped with its posting parked under its line number, and the confirm step turns it into a
// write if the user agrees to create the employee. The callbacks share one state object that lives
// for the run. Reading lines changes no table, because the changes wait in closures that receive
// the database later.
struct NewEmployee {
    QString number, surname, ppt;
    std::function<void(Database&)> post;
};

// `lines` records only lines that are to post, so a skipped line does not block a later good line
// of the same employee. `pending` is keyed by line number because that is how the confirm step
// matches its plans.
struct StdDednState {
    StdDednImportOptions opt;
    std::map<int, NewEmployee> pending;   // line -> the employee it would create
    QHash<QString, int> lines;            // employee -> the line that posts his amount
};

// Posts one amount for the employee (see the header). No commit here.
void postAmount(Database& d, const QString& comp, int year, const QString& number, const QString& cost, int code, double amount)
{
    // Stays 0 when no earlier row is found, so the year total then rises by the full amount.
    double replaced = 0;
    int seq = 0;
    QSqlQuery q = d.exec(QStringLiteral("select Y2SEQ, Y2AMT from QVYTDDEDN where Y2COMP = ? and Y2NUMBER = ? and Y2YEAR = ? and Y2PERIOD = ? "
                                        "and Y2SEQ >= ? and Y2DEDN = ? order by Y2SEQ"),
                         {comp, number, year, kStdDednPeriod, kStdDednSeq, code});
    // Only the first row found, the one with the lowest sequence, is changed. Its amount is read
    // before the update, since the total needs the old figure.
    if (q.next()) {
        seq = q.value(0).toInt();
        replaced = q.value(1).toDouble();
        d.exec(QStringLiteral("update QVYTDDEDN set Y2AMT = ?, Y2QTY = 0, Y2COST = ?, Y2SEM = '2', Y2ACTYEAR = ? "
                              "where Y2COMP = ? and Y2NUMBER = ? and Y2YEAR = ? and Y2PERIOD = ? and Y2SEQ = ?"),
               {amount, cost, year, comp, number, year, kStdDednPeriod, seq});
    } else {
        // This branch means no row from sequence 4 up holds the code, so a row at 4 belongs to
        // another one.
        const bool fourTaken = d.scalar(QStringLiteral("select count(*) from QVYTDDEDN where Y2COMP = ? and Y2NUMBER = ? and Y2YEAR = ? "
                                                       "and Y2PERIOD = ? and Y2SEQ = ?"),
                                        {comp, number, year, kStdDednPeriod, kStdDednSeq})
                                   .toInt()
                               > 0;
        seq = kStdDednSeq;
        // Sequence 4 is used whenever it is free, even if higher ones exist. Otherwise the new row
        // goes after the highest, and gaps are not filled: with 4, 5 and 7 taken it gets 8.
        if (fourTaken)
            seq = std::max(kStdDednSeq, d.scalar(QStringLiteral("select max(Y2SEQ) from QVYTDDEDN where Y2COMP = ? and Y2NUMBER = ? and "
                                                                  "Y2YEAR = ? and Y2PERIOD = ?"),
                                                   {comp, number, year, kStdDednPeriod})
                                                  .toInt())
                  + 1;
        d.exec(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2SEM, Y2ACTYEAR, Y2QTY, Y2AMT, Y2COST) "
                              "values (?, ?, ?, ?, ?, ?, '2', ?, 0, ?, ?)"),
               {comp, number, year, kStdDednPeriod, seq, code, year, amount, cost});
    }
    QSqlQuery t = d.exec(QStringLiteral("select Y8AMT from QVYTDLESS where Y8COMP = ? and Y8NUMBER = ? and Y8YEAR = ? and Y8DEDN = ?"),
                         {comp, number, year, code});
    if (t.next()) {
        // Moves the total by the difference only. A total of 150 with a row of 40 replaced by 55
        // becomes 165; importing the same file again adds 55 and takes off 55, leaving 165.
        const long double total = b10cents((long double)t.value(0).toDouble() + amount - replaced);
        d.exec(QStringLiteral("update QVYTDLESS set Y8AMT = ?, Y8QTY = coalesce(Y8QTY, 0) where Y8COMP = ? and Y8NUMBER = ? and Y8YEAR = ? "
                              "and Y8DEDN = ?"),
               {double(total), comp, number, year, code});
    } else {
        // Without a total row there is nothing to take the replaced amount from, so the new amount
        // becomes the total.
        d.exec(QStringLiteral("insert into QVYTDLESS (Y8COMP, Y8NUMBER, Y8YEAR, Y8DEDN, Y8QTY, Y8AMT) values (?, ?, ?, ?, 0, ?)"),
               {comp, number, year, code, amount});
    }
}

using importhelpers::createEmployee;

// The employee's first line: a second would leave one amount of the two, so the file is refused.
bool firstLine(StdDednState& st, const QString& number, Plan& p)
{
    // A look-up that finds nothing gives 0, which no line has as its number because counting
    // starts at 1. The refusal is already set on the plan when this returns false, so callers just
    // return.
    if (const int at = st.lines.value(number); at != 0) {
        p.refuse(QStringLiteral("also on line %1").arg(at));
        return false;
    }
    st.lines.insert(number, p.lineNo);
    return true;
}

// The employee has an imported (period-22) row of the code this year.
bool importedRow(const QString& comp, int year, const QString& number, int code)
{
    // Must search the same period, sequences and code as postAmount does; otherwise a 0 could be
    // skipped although posting would find a row to clear. It runs while lines are checked, so it
    // sees the table as it was before this import's writes.
    return dm().ibquorin.scalar(QStringLiteral("select count(*) from QVYTDDEDN where Y2COMP = ? and Y2NUMBER = ? and Y2YEAR = ? and Y2PERIOD = ? "
                                               "and Y2SEQ >= ? and Y2DEDN = ?"),
                                {comp, number, year, kStdDednPeriod, kStdDednSeq, code})
               .toInt()
           > 0;
}

// The order of the tests decides a line's fate, as the first one that applies ends it. A blank
// amount, for example, skips the line before an overlong employee number could refuse it.
void stdDednLine(StdDednState& st, Job& job, LineFields& f, Plan& p)
{
    const StdDednImportOptions& o = st.opt;
    QString pptField;
    // Fields are taken strictly from left to right, so a wrong pptIncluded setting would shift
    // every later field by one.
    if (o.pptIncluded) pptField = f.next();
    const QString numberField = f.next();
    const QString amountField = f.next();
    const QString surname = f.next();
    // The limit matches the export's kinds: Union, Savings and ShortTime, codes 94 to 96, have no
    // company share.
    const QString companyField = o.code < 94 ? f.next() : QString();
    if (numberField.isEmpty()) return;   // headings, the totals line, empty lines
    p.employee = numberField;
    if (o.pptIncluded) {
        const auto ppt = justifiedCode(pptField, 3);
        if (!ppt) return p.refuse(QStringLiteral("pay point ") + quotedText(pptField) + QStringLiteral(" is longer than 3 characters"));
        p.ppt = *ppt;
    }
    if (amountField.isEmpty()) return p.skip(QStringLiteral("no amount"));
    const auto amount = plainNumber(amountField);
    if (!amount) return p.refuse(QStringLiteral("amount ") + quotedText(amountField) + QStringLiteral(" is not a plain number"));
    if (!companyField.isEmpty() && !plainNumber(companyField))
        return p.refuse(QStringLiteral("company amount ") + quotedText(companyField) + QStringLiteral(" is not a plain number"));
    const auto key = employeeKey(numberField);
    if (!key) return p.refuse(QStringLiteral("employee number \"") + numberField + QStringLiteral("\" is longer than 5 characters"));
    // The plan's employee is set again as more is known: the raw field, then the key, then the
    // number on file.
    p.employee = *key;
    if (surname.isEmpty()) return p.skip(QStringLiteral("no surname"));
    // 99999 is never looked up, and the test below skips it before it could be offered for
    // creation.
    const Employee* e = *key == QLatin1String("99999") ? nullptr : findEmployee(job, *key);
    const QString comp = job.comp;
    const int year = ctx().c2taxyear, code = o.code;
    const double value = double(b10cents(*amount));
    if (!e) {
        if (*key == QLatin1String("99999")) return p.skip(QStringLiteral("employee not found"));
        if (value == 0) return p.skip(QStringLiteral("0 writes nothing"));
        // Also applied to unknown employees, so one new number on two lines refuses the file
        // instead of being offered twice.
        if (!firstLine(st, *key, p)) return;
        const QString number = *key, ppt = p.ppt.isEmpty() ? a22rightjustify(QStringLiteral("1"), 3) : p.ppt;
        // Everything is captured by value because the closure runs long after this line is done.
        // The cost centre is empty, as there is no employee record to take it from.
        st.pending[p.lineNo] = NewEmployee{number, surname.left(30), ppt, [=](Database& d) { postAmount(d, comp, year, number, QString(), code, value); }};
        return p.skip(kNotOnFile);
    }
    p.employee = e->number;
    // Compares the pay point on the employee's record, not the one written in the line.
    if (o.specificPpt && e->ppt != a22rightjustify(o.ppt.trimmed(), 3))
        return p.skip(QStringLiteral("pay point ") + e->ppt.trimmed() + QStringLiteral(" is not the one chosen"));
    const QString number = e->number, cost = e->cost;
    // 0 replaces the amount imported before (a corrected file clears it); with none, it writes nothing.
    if (value == 0 && !importedRow(comp, year, number, code)) return p.skip(QStringLiteral("0 and no amount imported before"));
    // Comes after the skips above, so only a line that will really post claims the employee.
    if (!firstLine(st, number, p)) return;
    p.writes([=](Database& d) { postAmount(d, comp, year, number, cost, code, value); });
}

} // namespace

QString stdDednCreateQuestion(const QString& number, const QString& surname, const QString& ppt)
{
    return QStringLiteral("Employee ") + number + QStringLiteral(" named ") + surname + QStringLiteral(" ppt ") + ppt
           + QStringLiteral(" not on file - Would you like to Create a Basic Employee Record? ");
}

QString stdDednConfirmText(const QString& path) { return QStringLiteral("You are about to Import Deductions from ") + path; }

ImportResult runStdDednImport(const StdDednImportOptions& o, const QString& path, Progress* progress)
{
    auto st = std::make_shared<StdDednState>();
    st->opt = o;
    TypeOps t;
    t.prepare = [st](Job& job) -> QString {
        // A code missing from QVDEDN is reported here, once for the file rather than on each line.
        if (dm().ibquorin.scalar(QStringLiteral("select count(*) from QVDEDN where D1COMP = ? and D1DEDN = ?"), {job.comp, st->opt.code}).toInt() == 0)
            return QStringLiteral("Deduction code %1 is not on file.").arg(st->opt.code);
        return QString();
    };
    t.line = [st](Job& job, LineFields& f, Plan& p) { stdDednLine(*st, job, f, p); };
    // Empty because stdDednLine has already done the look-up and all employee tests itself.
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    t.confirm = [st](Job&, std::vector<Plan>& plans) {
        for (Plan& p : plans) {
            auto it = st->pending.find(p.lineNo);
            // Passes over lines with no parked posting and those no longer marked as skipped.
            // Answering No leaves the plan untouched, so the line stays listed as not on file.
            if (it == st->pending.end() || p.verdict != Plan::Skip) continue;
            const NewEmployee n = it->second;
            if (!dialogs().confirm(stdDednCreateQuestion(n.number, n.surname, n.ppt))) continue;
            p.writes([n](Database& d) {
                // Existence is tested again at write time, so a record added since the check is
                // not created twice. The posting follows in the same closure, after the employee
                // exists.
                if (d.scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {ctx().c2comp, n.number}).toInt() == 0)
                    createEmployee(n.number, n.surname, n.ppt);
                n.post(d);
            });
        }
        return true;
    };
    ImportOptions io;
    io.entry = QStringLiteral("Standard Deductions");
    // A negative count is treated as 0.
    io.headerLines = std::max(o.headerLines, 0);
    io.pptIncluded = o.pptIncluded;
    io.code = o.code;
    io.specificPpt = o.specificPpt;
    io.ppt = o.ppt;
    io.remove = false;   // nothing is cleared before a re-import
    io.afterWrite = o.afterWrite;
    return runImport(t, io, path, progress);
}

} // namespace qv::import
