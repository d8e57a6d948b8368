// The period file import: its own line layout on the import frame.
#include "input/periodimport.h"

#include "common/context.h"
#include "common/text.h"
#include "db/database.h"
#include "db/filter.h"
#include "db/filteredselect.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "input/importhelpers.h"
#include "input/importjob.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

#include <map>
#include <memory>

namespace qv::import {

namespace {

// What one import run gathers from the file, shared by the callbacks that runPeriodImport sets up.
// Reading the lines fills the maps and lists; the write pass then adds the new codes from them and
// marks yearEmployees absent.
struct PeriodState {
    PeriodFile kind = PeriodFile::Earnings;
    std::map<QString, QString> ppts, costs;   // code -> description, as first met
    std::map<QString, bool> grades;
    QHash<QString, int> seen;                 // employee -> the line that writes him
    QStringList yearEmployees;                // the tax year's employees (marked absent first)
    QStringList notes;                        // deduction pairs written nowhere
    // Lines of employees not on file: line -> (creation, the line's own write).
    struct Pending {
        // The codes are held as readCodeField left them, already fitted to their widths, so the
        // creation can store them as they are.
        QString number, surname, ppt, cost, grade, idno;
        std::function<void(Database&)> values;
    };
    // Keyed by line number because confirm meets the plans again later and finds each waiting line
    // by its lineNo.
    std::map<int, Pending> pending;
};

using importhelpers::kNotOnFile;

// A code field; an empty one is 0 and not `present`.
bool readCode(LineFields& f, Plan& p, int& code, bool* present = nullptr)
{
    const QString t = f.next();
    if (present) *present = !t.isEmpty();
    if (t.isEmpty()) {
        code = 0;
        return true;
    }
    // Text that is no whole number refuses the line, and false tells the caller to stop reading
    // it.
    const auto n = plainWhole(t);
    if (!n) {
        p.refuse(QStringLiteral("code ") + quotedText(t) + QStringLiteral(" is not a whole number"));
        return false;
    }
    code = *n;
    return true;
}

// The last field of a line, also when the line does not end in a separator (the shared reader
// takes only fields that a separator closes, so a spreadsheet's last column would be lost).
bool readLastAmount(LineFields& f, Plan& p, long double& v)
{
    // The separator follows the company setting: a blank for "B", otherwise a comma.
    const QChar sep = ctx().p7flag109 == QLatin1String("B") ? QLatin1Char(' ') : QLatin1Char(',');
    // With a comma as separator, a remaining "12.50" is copied to "12.50," and read from the copy,
    // so f itself does not move on; nothing may be read from f after this. A rest that still holds
    // a separator, or is blank, goes the ordinary way below.
    if (!f.rest().contains(sep) && !f.rest().trimmed().isEmpty()) {
        LineFields last(f.rest() + sep);
        return readAmount(last, p, v, true);
    }
    return readAmount(f, p, v, true);
}

// Reads a text code into `out` in the form justifiedCode gives for the width. An empty field is
// accepted and clears `out`; a code too long for the width refuses the line under the name in
// `what` and leaves `out` as it was.
bool readCodeField(const QString& t, int width, const QString& what, Plan& p, QString& out)
{
    if (t.isEmpty()) {
        out.clear();
        return true;
    }
    const auto c = justifiedCode(t, width);
    if (!c) {
        p.refuse(what + QStringLiteral(" ") + quotedText(t) + QStringLiteral(" is longer than %1 characters").arg(width));
        return false;
    }
    out = *c;
    return true;
}

// The values of an earnings line, read; the write for the employee `number` at pay point `ppt`.
std::function<void(Database&)> earningsValues(const QString& comp, LineFields& f, Plan& p)
{
    // Fields can only be taken in order, so the unused ones are read too: the PAYE at index 8 is
    // reached by reading the five before it. Leaving one out would shift the groups and the leave
    // that follow.
    long double v[12];   // rate, days, salary, 5 unused, PAYE, 3 unused
    for (long double& x : v)
        if (!readAmount(f, p, x, true)) return nullptr;
    struct Group {
        int code;
        long double qty, amt;
    };
    std::vector<Group> groups;
    // The line has exactly ten groups of code, quantity and amount. A failed read returns at once,
    // so the write below can index groups 0 to 9 without checking the size.
    for (int g = 1; g <= 10; ++g) {
        Group gr{};
        if (!readCode(f, p, gr.code) || !readAmount(f, p, gr.qty, true) || !readAmount(f, p, gr.amt, true)) return nullptr;
        groups.push_back(gr);
    }
    long double leave = 0;
    if (!readLastAmount(f, p, leave)) return nullptr;
    const double rate = double(v[0]), days = double(v[1]), salary = double(v[2]), paye = double(v[8]), lve = double(leave);
    // The caller must have put the final employee number into the plan by now; the copy taken here
    // is the key of the rows written later.
    const QString number = p.employee;
    // Everything is captured by copy, because the write runs after the line's fields and plan have
    // been left behind.
    return [=](Database& d) {
        d.exec(QStringLiteral("update QVMASTER set M1SALARY = ?, M1RATE = ?, M1DAYS = ?, M1ABSENT = 'N', M1TAXIND = 'D' "
                              "where M1COMP = ? and M1NUMBER = ?"),
               {salary, rate, days, comp, number});
        // Creates the money row when the employee has none; an existing row keeps its other
        // columns.
        d.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER, M2TAXAMT, M2LVEALLOW) values (?, ?, ?, ?) matching (M2COMP, M2NUMBER)"),
               {comp, number, paye, lve});
        // Touches just the row of the pay point that QVMASTER holds for him, not the pay point
        // named on the line.
        d.exec(QStringLiteral("update QVPMASTER set P5ABSENT = 'N', P5SALARY = ?, P5RATE = ?, P5DAYS = ? where P5COMP = ? and P5NUMBER = ? "
                              "and P5PPT = (select M1PPT from QVMASTER where M1COMP = ? and M1NUMBER = ?)"),
               {salary, rate, days, comp, number, comp, number});
        for (int g = 0; g < 10; ++g) {
            // An empty group has code 0 and gives no row. E2SEQ is the group's place on the line,
            // so with groups 1 and 3 filled the rows are numbered 1 and 3.
            if (groups[g].code <= 0) continue;
            d.exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, ?, ?, ?, ?, ?)"),
                   {comp, number, g + 1, groups[g].code, double(groups[g].qty), double(groups[g].amt)});
        }
    };
}

// The deduction line's counterpart of earningsValues: it reads the whole line now and returns the
// write for later, or a null function when a field cannot be read. Amounts it will not write are
// put into `notes` as it reads.
std::function<void(Database&)> deductionValues(const QString& comp, LineFields& f, Plan& p, QStringList& notes)
{
    // The order must stay that of the first eleven columns in the QVMONEY update below, since the
    // values are bound by position.
    long double s[11];   // pension e/c, gratuity, taxable, NSSA e/c, medical aid e/c, NEC e/c, union
    for (long double& x : s)
        if (!readAmount(f, p, x, true)) return nullptr;
    struct Pair {
        int code;
        long double amt;
        bool written;
    };
    std::vector<Pair> pairs;
    QStringList unwritten;
    for (int i = 1; i <= 10; ++i) {
        Pair pr{};
        bool present = false;
        if (!readCode(f, p, pr.code, &present) || !readAmount(f, p, pr.amt, true)) return nullptr;
        // A code of 0 written in the file is a deduction row of code 0; an empty pair is none.
        pr.written = present && (pr.code < 88 || pr.code == 96);
        // An amount under a code that is not written is kept for the notes: code 90 with 12.5
        // becomes "code 90 (12.50)", while code 96 is written. A zero amount loses nothing and is
        // not mentioned.
        if (!pr.written && pr.amt != 0)
            unwritten << QStringLiteral("code %1 (%2)").arg(pr.code).arg(QString::number(double(pr.amt), 'f', 2));
        pairs.push_back(pr);
    }
    long double unused1 = 0, roundbf = 0, unused2 = 0, stime = 0;
    if (!readAmount(f, p, unused1, true) || !readAmount(f, p, roundbf, true) || !readAmount(f, p, unused2, true)
        || !readLastAmount(f, p, stime))
        return nullptr;
    if (!unwritten.isEmpty())
        notes << QStringLiteral("Line %1, employee %2: not written: %3").arg(p.lineNo).arg(p.employee.trimmed(), unwritten.join(QStringLiteral(", ")));
    const QString number = p.employee;
    QVariantList money;
    for (long double x : s) money << double(x);
    const double rbf = double(roundbf), st = double(stime);
    return [=](Database& d) {
        QVariantList b = money;
        // The rounding brought forward is the twelfth value, followed by the two keys, matching
        // the placeholders of the statement.
        b << rbf << comp << number;
        d.exec(QStringLiteral("update QVMONEY set M2PENSIONE = ?, M2PENSIONC = ?, M2GRATUITY = ?, M2TAXABLE = ?, M2NSSAE = ?, M2NSSAC = ?, "
                              "M2MEDAIDE = ?, M2MEDAIDC = ?, M2NECE = ?, M2NECC = ?, M2UNION = ?, M2ROUNDBF = ?, M2ROUNDALL = 0 "
                              "where M2COMP = ? and M2NUMBER = ?"),
               b);
        // Must follow the update above, because the total is built from the M2MEDAIDE just stored.
        // With 40 there and 10 in M2MEDAIDDEP it becomes 50; a missing M2MEDAIDDEP counts 0.
        d.exec(QStringLiteral("update QVMONEY set M2MEDAIDTOT = M2MEDAIDE + coalesce(M2MEDAIDDEP, 0) where M2COMP = ? and M2NUMBER = ?"),
               {comp, number});
        d.exec(QStringLiteral("update QVMASTER set M1STIME = ? where M1COMP = ? and M1NUMBER = ?"), {st, comp, number});
        for (int i = 0; i < 10; ++i) {
            const Pair& pr = pairs[i];
            if (!pr.written) continue;
            // L1SEQ keeps the pair's place on the line, so pairs left out leave gaps in the
            // numbering.
            d.exec(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values (?, ?, ?, ?, ?)"),
                   {comp, number, i + 1, pr.code, double(pr.amt)});
        }
    };
}

} // namespace

// Describes the period file to the shared import through a set of callbacks and runs it. The state
// is held by a shared pointer, so the callbacks all work on the same object.
ImportResult runPeriodImport(PeriodFile kind, int headerLines, const QString& path, Progress* progress, std::function<void(int)> afterWrite)
{
    auto st = std::make_shared<PeriodState>();
    st->kind = kind;
    TypeOps t;
    t.allEmployees = true;
    t.prepare = [st](Job& job) -> QString {
        // Pay points, cost centres and grades new to the company: added in the write pass, before the lines.
        const QString comp = job.comp;
        // The maps are still empty when this is queued. It captures the pointer, not the maps, so
        // it sees the codes that the lines have collected by the time it runs.
        job.before.push_back([st, comp](Database& d) {
            // Codes are compared without regard to case. If the file has both "AB" and "ab", the
            // first is inserted and the second then counts 1 and is passed over. A code already on
            // file keeps its description.
            for (const auto& [code, desc] : st->ppts)
                if (d.scalar(QStringLiteral("select count(*) from QVPPT where P1COMP = ? and upper(P1PPT) = upper(?)"), {comp, code}).toInt() == 0)
                    d.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, ?, ?)"), {comp, code, desc});
            for (const auto& [code, desc] : st->costs)
                if (d.scalar(QStringLiteral("select count(*) from QVCOST where C1COMP = ? and upper(C1COST) = upper(?)"), {comp, code}).toInt() == 0)
                    d.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values (?, ?, ?)"), {comp, code, desc});
            for (const auto& g : st->grades)
                if (d.scalar(QStringLiteral("select count(*) from QVGRADE where G1COMP = ? and upper(G1GRADE) = upper(?)"), {comp, g.first}).toInt() == 0)
                    d.exec(QStringLiteral("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values (?, ?, ?)"),
                           {comp, g.first, QStringLiteral("Grade ") + g.first.trimmed()});
        });
        // A deductions file marks nobody absent, so it needs no list of employees.
        if (st->kind != PeriodFile::Earnings) return QString();
        // The tax year's employees, who are marked absent before the file's lines.
        Context& c = ctx();
        // The filter routine takes its choice from the shared context, so both settings are
        // changed for that one call and put back straight after it; otherwise later work would run
        // with them.
        const QString scope = c.staffscope, absent = c.absentmode;
        c.staffscope = QStringLiteral("Y");
        c.absentmode = QStringLiteral("Y");
        e29filterytdmaster();
        c.staffscope = scope;
        c.absentmode = absent;
        Table& m = dm().qvmastertbl;
        // The filter text is copied before the next call gives the table an empty one; the select
        // below is handed the copy.
        const QString filter = m.filtered() ? m.filter() : QString();
        applyFilter(&m, QString());
        QSqlQuery q = selectFiltered(dm().ibquorin, QStringLiteral("QVMASTER"), QStringLiteral("M1NUMBER"), QStringLiteral("M1COMP = ?"),
                                     {job.comp}, filter, QStringLiteral("M1NUMBER"));
        while (q.next()) st->yearEmployees << q.value(0).toString();
        return QString();
    };
    t.line = [st](Job& job, LineFields& f, Plan& p) {
        // The declarations are evaluated from left to right, so their order is the order of the
        // columns. Changing it would read the wrong fields.
        const QString pptField = f.next(), pptDesc = f.next(), numberField = f.next(), surname = f.next(), costField = f.next(),
                      costDesc = f.next(), gradeField = f.next(), idno = f.next();
        QString ppt, cost, grade;
        if (!readCodeField(pptField, 3, QStringLiteral("pay point"), p, ppt) || !readCodeField(costField, 6, QStringLiteral("cost centre"), p, cost)
            || !readCodeField(gradeField, 6, QStringLiteral("grade"), p, grade))
            return;
        // The codes are noted before the employee is looked at, so a line without a number or
        // surname can still bring in a new pay point, cost centre or grade. The first description
        // met for a code is kept, cut to 30 characters.
        if (!ppt.isEmpty() && !st->ppts.count(ppt)) st->ppts[ppt] = pptDesc.left(30);
        if (!cost.isEmpty() && !st->costs.count(cost)) st->costs[cost] = costDesc.left(30);
        if (!grade.isEmpty()) st->grades[grade] = true;
        if (numberField.isEmpty() || surname.isEmpty()) return;   // passed over without a word
        p.ppt = ppt;
        p.employee = numberField;
        const auto key = employeeKey(numberField);
        if (!key) return p.refuse(QStringLiteral("employee number \"") + numberField + QStringLiteral("\" is longer than 5 characters"));
        p.employee = *key;
        if (*key == QLatin1String("99999")) return p.skip(QStringLiteral("employee not found"));
        const Employee* e = findEmployee(job, *key);
        // The number as stored is preferred to the one built from the file, since the writes and
        // the duplicate test both match on it.
        const QString number = e ? e->number : *key;
        p.employee = number;
        if (st->seen.contains(number))
            return p.refuse(QStringLiteral("employee %1 is on line %2 already").arg(number.trimmed()).arg(st->seen.value(number)));
        // Noted before the values are read, so a second line for the same employee is refused even
        // when the first turns out to have a bad amount.
        st->seen.insert(number, p.lineNo);
        // The values are read for an employee not on file as well, so a line with a bad amount is
        // never offered for creation.
        auto values = st->kind == PeriodFile::Earnings ? earningsValues(job.comp, f, p) : deductionValues(job.comp, f, p, st->notes);
        if (!values) return;
        if (e) return p.writes(values);
        // Tested for new employees only: for one already on file the ID number is not written.
        if (idno.size() > 15) return p.refuse(QStringLiteral("ID number ") + quotedText(idno) + QStringLiteral(" is longer than 15 characters"));
        // The line is skipped for now and its write set aside; confirm turns it into a write if
        // the user agrees, and otherwise the skip stands.
        p.skip(kNotOnFile);
        st->pending[p.lineNo] = {number, surname, ppt, cost, grade, idno, values};
    };
    t.confirm = [st](Job& job, std::vector<Plan>& plans) {
        for (Plan& p : plans) {
            auto it = st->pending.find(p.lineNo);
            if (it == st->pending.end()) continue;
            // A copy, so that the write below owns its data.
            const PeriodState::Pending n = it->second;
            const QString q = QStringLiteral("Employee ") + n.number.trimmed() + QStringLiteral(" named ") + n.surname + QStringLiteral(" ppt ")
                              + n.ppt.trimmed() + QStringLiteral(" not on file - Would you like to Create a Basic Employee Record? ");
            if (!dialogs().confirm(q)) continue;
            const QString comp = job.comp;
            const int year = ctx().c2taxyear;
            // The basic rows come first and the line's own values last, because those values are
            // mostly plain updates, which would change nothing without the rows.
            p.writes([=](Database& d) {
                d.exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1COST, M1GRADE, M1IDNO, M1ABSENT, M1EXEMP, "
                                      "M1CURRENT, M1TAXIND, M1STARTYR, M1STARTDM, M1ENDYR, M1ENDDM, M1SALARY, M1RATE, M1DAYS, M1STIME) "
                                      "values (?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'Y', 'D', ?, 0, 0, 0, 0, 0, 0, 0)"),
                       {comp, n.number, n.surname.left(35), n.ppt, n.cost, n.grade, n.idno, year});
                d.exec(QStringLiteral("update or insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ABSENT, P5EXEMP, P5SALARY, P5RATE, "
                                      "P5DAYS) values (?, ?, ?, ?, 'N', 'N', 0, 0, 0) matching (P5COMP, P5PPT, P5NUMBER)"),
                       {comp, n.ppt, n.number, n.surname.left(25)});
                // The deduction values only update QVMONEY, so the row has to exist before they
                // run.
                d.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER) values (?, ?) matching (M2COMP, M2NUMBER)"),
                       {comp, n.number});
                d.exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, D3ABSENT) values (?, ?, 'N') matching (D3COMP, D3NUMBER)"),
                       {comp, n.number});
                n.values(d);
            });
        }
        return true;
    };
    // Empties what the file replaces, for the whole company: employees without a line lose their
    // rows as well.
    t.clear = [st](Job& job, Database& d) {
        if (st->kind == PeriodFile::Deductions) {
            d.exec(QStringLiteral("delete from QVLESS where L1COMP = ?"), {job.comp});
            return;
        }
        // Everyone on the list is marked absent here, and each earnings line written sets its
        // employee back to 'N'. Those the file does not write therefore stay absent.
        for (const QString& n : std::as_const(st->yearEmployees)) {
            d.exec(QStringLiteral("update QVPMASTER set P5ABSENT = 'Y' where P5COMP = ? and P5NUMBER = ? "
                                  "and P5PPT = (select M1PPT from QVMASTER where M1COMP = ? and M1NUMBER = ?)"),
                   {job.comp, n, job.comp, n});
            d.exec(QStringLiteral("update QVMASTER set M1ABSENT = 'Y' where M1COMP = ? and M1NUMBER = ?"), {job.comp, n});
        }
        d.exec(QStringLiteral("delete from QVEARN where E2COMP = ?"), {job.comp});
    };
    // Nothing is left to do here, since the line callback reads the fields and finds the employee
    // itself.
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    ImportOptions o;
    o.entry = kPeriodEntry;
    o.headerLines = headerLines;
    o.pptIncluded = false;
    o.remove = true;
    o.afterWrite = std::move(afterWrite);
    ImportResult r = runImport(t, o, path, progress);
    // Told only after a commit, as the notes speak of amounts missing from data that was written.
    if (r.committed && !st->notes.isEmpty()) {
        const QString text = QStringLiteral("These deduction amounts were not written (codes 88 to 95 and above 96 are not current deductions):\n")
                             + st->notes.join(QLatin1Char('\n'));
        // The result keeps any message it already had, with the notes after it; the dialog shows
        // the notes alone.
        r.message = r.message.isEmpty() ? text : r.message + QLatin1Char('\n') + text;
        dialogs().message(text);
    }
    return r;
}

} // namespace qv::import
