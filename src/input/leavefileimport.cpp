// Leave journals, leave brought forward, leave taken and the leave journal file: layouts of their
// own on the import frame.
#include "input/leavefileimport.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeecreate.h"
#include "input/importhelpers.h"
#include "input/importjob.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

#include <map>
#include <memory>

namespace qv::import {

namespace {

using importhelpers::yearFirst;
using importhelpers::kNotOnFile;

// The company-context values a run changes for its own use, put back when it ends.
class ContextKeep {
public:
    // Turns the lines of leave files into QVLTRAN rows by way of the shared import frame.
    // runLeaveFileImport and runLeaveJournalFile each fill a TypeOps with callbacks that share one
    // state object: prepare checks the date and loads lookups, the line callback settles a Plan or
    // gives it a write, and confirm offers to create employees who are not on file. The writes run
    // later, so they carry their values with them. Dates must be normalised by prepare before a
    // line uses them, and ContextKeep restores the context values a run borrows.
    ContextKeep()
    {
        const Context& c = ctx();
        taxyear_ = c.c2taxyear;
        viewyear_ = c.viewyear;
        semester_ = c.semester;
        number_ = c.m1number;
        lvetype_ = c.lvetype;
        sep_ = c.p7flag109;
    }
    // Restoring in the destructor covers early returns and exceptions as well as the normal end.
    ~ContextKeep()
    {
        Context& c = ctx();
        c.c2taxyear = taxyear_;
        c.viewyear = viewyear_;
        c.semester = semester_;
        c.m1number = number_;
        c.lvetype = lvetype_;
        c.p7flag109 = sep_;
    }

private:
    int taxyear_, viewyear_, semester_;
    QString number_, lvetype_, sep_;
};

QString loadPayPoints(Job& job)
{
    // Codes are cut to three characters to match the justified codes that leaveEmployee looks up.
    // The empty string returned tells prepare's caller that there is no error message.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select P1PPT from QVPPT where P1COMP = ?"), {job.comp});
    while (q.next()) job.ppts.insert(q.value(0).toString().left(3));
    return QString();
}

using importhelpers::createEmployee;

// The pay point and employee of a leave line; false when the line is decided (passed over, listed
// or refused). `number` is the employee's stored number, or the key read when he is not on file
// (the plan then skipped with kNotOnFile).
bool leaveEmployee(Job& job, LineFields& f, Plan& p, QString& ppt, QString& number, bool& onFile)
{
    // The fields are taken in column order, so these reads must not be rearranged.
    const QString pptField = f.next(), numberField = f.next();
    // A line without an employee number is passed over without a verdict. From here on p.employee
    // is refined from the typed text to the key and then to the stored number, so that a message
    // shows the best form known.
    if (numberField.isEmpty()) return false;
    p.employee = numberField;
    const auto code = justifiedCode(pptField, 3);
    if (!code) {
        p.refuse(QStringLiteral("pay point ") + quotedText(pptField) + QStringLiteral(" is longer than 3 characters"));
        return false;
    }
    ppt = *code;
    p.ppt = ppt;
    if (pptField.isEmpty() || !job.ppts.contains(ppt)) {
        p.skip(QStringLiteral("pay point ") + pptField + QStringLiteral(" not on file"));
        return false;
    }
    const auto key = employeeKey(numberField);
    if (!key) {
        p.refuse(QStringLiteral("employee number \"") + numberField + QStringLiteral("\" is longer than 5 characters"));
        return false;
    }
    p.employee = *key;
    // Number 99999 is not looked up at all and so counts as not on file.
    const Employee* e = *key == QLatin1String("99999") ? nullptr : findEmployee(job, *key);
    onFile = e != nullptr;
    number = e ? e->number : *key;
    p.employee = number;
    return true;
}

bool readDays(const QString& t, Plan& p, long double& v)
{
    // An empty field means 0 days and is accepted; only text that is not a number refuses the
    // line.
    v = 0;
    if (t.isEmpty()) return true;
    const auto n = plainNumber(t);
    if (!n) {
        p.refuse(QStringLiteral("leave days ") + quotedText(t) + QStringLiteral(" is not a plain number"));
        return false;
    }
    v = *n;
    return true;
}

// Employees not on file, offered for creation once the check pass is clean: Yes creates the
// employee in the write pass before his row; No leaves the line listed as not on file.
struct Pending {
    // The write is the same one an employee on file would get; it runs after the basic record has
    // been created.
    QString number, name, ppt;
    std::function<void(Database&)> write;
};

bool offerCreation(std::map<int, Pending>& pending, std::vector<Plan>& plans)
{
    // Plans and pending entries are matched by line number, and only a plan still marked Skip is
    // offered. A No leaves that plan alone and goes on to the next, so the answers do not stop the
    // import.
    for (Plan& p : plans) {
        auto it = pending.find(p.lineNo);
        if (it == pending.end() || p.verdict != Plan::Skip) continue;
        // Copied so that the write below owns its data and does not depend on the map.
        const Pending n = it->second;
        if (!dialogs().confirm(leaveCreateQuestion(n.number.trimmed(), n.name, n.ppt.trimmed()))) continue;
        p.writes([n](Database& db) {
            // Counted when the write runs and not when the question is asked, so an employee who
            // has come on file in between is not created a second time.
            if (db.scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {ctx().c2comp, n.number}).toInt() == 0)
                createEmployee(n.number, n.name, n.ppt);
            n.write(db);
        });
    }
    return true;
}

// The employee's leave rate (0 without a salary), as the leave screens work it out.
long double leaveFileRate(const QString& number)
{
    // The figures pass through the context: m1number must be set before e51locatemaster(), and
    // m1lrate is read only after both rate routines have run. Leaving early at a salary of 0 or
    // less avoids returning a rate left from the employee before.
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    if (c.m1salary <= 0) return 0;
    d200prate();
    d220lrate();
    return c.m1lrate;
}

// Fifteen values are bound, in column order; the leave type and its description are fixed in the
// text. A row with the same seven matching columns is replaced, so importing the same line again
// does not add a second row.
const QString kUpsertLeave = QStringLiteral(
    "update or insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3DATEFROM, L3TO, L3PAYDATE, L3SEM, "
    "L3ACTYEAR, L3QTY, L3VALUE, L3TDESC, L3LDESC, L3COMMENT) values (?, ?, ?, ?, 'LE', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Normal Leave', ?) "
    "matching (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM)");

// One object serves all callbacks of a run. The from date is as typed until prepare has replaced
// it, and pending is keyed by line number.
struct LeaveState {
    LeaveFileKind kind;
    QString from;   // dd/mm/yyyy
    std::map<int, Pending> pending;
};

// Leave taken has its own columns and checks and returns from its own branch; the two journal
// kinds share the rest. Each path ends with the plan refused, skipped or given a write, apart from
// lines without an employee number.
void leaveLine(LeaveState& st, Job& job, LineFields& f, Plan& p)
{
    QString ppt, number;
    bool onFile = false;
    if (!leaveEmployee(job, f, p, ppt, number, onFile)) return;
    const Context& c = ctx();
    const QString comp = job.comp;
    if (st.kind == LeaveFileKind::Taken) {
        long double days = 0;
        if (!readDays(f.next(), p, days)) return;
        const QString fromText = f.next(), toText = f.next(), comment = f.next().left(40);
        // The sign is turned when the row is stored, so a minus figure here would end up adding
        // leave.
        if (days < 0) return p.refuse(QStringLiteral("days taken ") + QString::number(double(days)) + QStringLiteral(" below 0"));
        const auto from = importDate(fromText);
        if (!from) return p.refuse(QStringLiteral("from date ") + quotedText(fromText) + QStringLiteral(" is not a date"));
        // An empty to date is allowed and stored empty. It is wrapped as a present value so that
        // the test below refuses only text that cannot be read as a date.
        const auto to = toText.isEmpty() ? std::optional<QString>(QString()) : importDate(toText);
        if (!to) return p.refuse(QStringLiteral("to date ") + quotedText(toText) + QStringLiteral(" is not a date"));
        // No pending entry is made here, so creation is not offered for leave taken.
        if (!onFile) return p.skip(kNotOnFile);
        p.key = QStringLiteral("from date ") + *from;   // the row's key: a second line would replace it
        // Leave taken is stored as minus the days, as the leave screens store it.
        const double value = double(-b10cents(days * leaveFileRate(number)));
        // Two days at a leave rate of 50 are stored as quantity -2 and value -100. The value is
        // worked out while the line is read and bound as a finished figure.
        const QVariantList binds{comp, number, c.viewyear, c.viewperiod, QStringLiteral("T"), yearFirst(*from), *from, *to,
                                 c.c2paydate, QString::number(c.semester), c.viewyear, double(-days), value, QStringLiteral("Leave Taken"),
                                 comment};
        p.writes([binds](Database& db) { db.exec(kUpsertLeave, binds); });
        return;
    }
    long double days = 0;
    if (!readDays(f.next(), p, days)) return;
    // Leave brought forward is written as a "J" row like a journal; only this description tells
    // the two apart.
    const QString desc = st.kind == LeaveFileKind::LeaveDue ? QStringLiteral("B/Forward") : QStringLiteral("Journal");
    // The value column stays null, as these rows carry days only. L3ACTYEAR comes from the last
    // four characters of the date: 31/12/2023 gives 2023.
    const QVariantList binds{comp, number, c.actyear, c.c2period, QStringLiteral("J"), yearFirst(st.from), st.from, st.from, st.from,
                             QStringLiteral("1"), st.from.right(4).toInt(), double(b09fourdec(days)), QVariant(), desc,
                             QStringLiteral("Excel Input")};
    // Captured by value because the write runs after this function has returned.
    auto write = [binds](Database& db) { db.exec(kUpsertLeave, binds); };
    if (!onFile) {
        p.skip(kNotOnFile);
        st.pending[p.lineNo] = {number, QString(), ppt, write};   // the file names no one
        return;
    }
    p.writes(write);
}

// ---- the leave journal file ----

struct JournalState {
    // This is the run's own copy of the options; prepare rewrites its date in place.
    LeaveJournalOptions opt;
    std::map<int, Pending> pending;
};

// The leave due of the employee without his journal, worked out by the leave routine with the
// leave screens' registers, plus the journal's days: the brought-forward days count once whatever
// period the journal falls in.
double leaveDueWith(const QString& number, double days)
{
    // The employee is located and the registers are set before b100lvedue(), which reads them
    // instead of arguments. It must run before the journal is stored, or the days would count
    // twice: a due of 12.5 without the journal and 3 journal days give 15.5.
    Context& c = ctx();
    PayRun& r = payrun();
    c.m1number = number;
    e51locatemaster();
    c.lvetype = QStringLiteral("LE");
    r.lvemode = QStringLiteral("Y");
    r.lveinclude = QStringLiteral("N");
    r.lveyearmode = QStringLiteral("Y");
    r.lveaddallow = QStringLiteral("Y");
    r.slotsactive = QStringLiteral("N");
    b100lvedue();
    return double(b10cents((long double)r.lvedue + days));
}

// The columns are pay point, number, days and name. Only the length of the pay point is checked,
// as this import loads no list of pay points.
void journalLine(JournalState& st, Job& job, LineFields& f, Plan& p)
{
    const QString pptField = f.next(), numberField = f.next(), daysField = f.next(), nameField = f.next();
    // The totals line of the file is passed over without a verdict, like an empty line.
    if (pptField.compare(QLatin1String("Company Totals"), Qt::CaseInsensitive) == 0) return;
    if (pptField.isEmpty() && numberField.isEmpty() && daysField.isEmpty()) return;   // an empty line
    p.employee = numberField;
    if (pptField.isEmpty()) return p.refuse(QStringLiteral("Blank pay point - please check input file"));
    const auto ppt = justifiedCode(pptField, 3);
    if (!ppt) return p.refuse(QStringLiteral("pay point ") + quotedText(pptField) + QStringLiteral(" is longer than 3 characters"));
    p.ppt = *ppt;
    if (numberField.isEmpty()) return p.skip(QStringLiteral("no employee number"));
    const auto key = employeeKey(numberField);
    if (!key) return p.refuse(QStringLiteral("employee number \"") + numberField + QStringLiteral("\" is longer than 5 characters"));
    QString k = *key;
    // A number without an entry in the table is kept as read and looked up as it stands.
    if (st.opt.oldNumbers && job.newNumbers.contains(k)) k = job.newNumbers.value(k);
    p.employee = k;
    long double read = 0;
    if (!readDays(daysField, p, read)) return;
    // Rounded once here so that the journal row, M2LVEBF and the due all use the same days: 1.256
    // becomes 1.26 in each.
    const double days = double(b10cents(read));
    const Employee* e = k == QLatin1String("99999") ? nullptr : findEmployee(job, k);
    const QString number = e ? e->number : k;
    p.employee = number;
    const Context& c = ctx();
    const QString comp = job.comp, date = st.opt.date;
    const QVariantList binds{comp, number, c.actyear, c.c2period, QStringLiteral("J"), yearFirst(date), date, date, date,
                             QString::number(c.semester), date.right(4).toInt(), days, QVariant(), QStringLiteral("Journal"),
                             st.opt.description.left(40)};
    // The due is worked out inside the write, not while the line is read, so it sees the context
    // year set by the before step and, for a new employee, the record just created. It comes ahead
    // of the insert so that this journal is not yet among the rows.
    auto write = [binds, comp, number, days](Database& db) {
        const double due = leaveDueWith(number, days);
        db.exec(kUpsertLeave, binds);
        // M2LVEBF receives the journal's days alone, M2LVEDUE the whole due including them.
        db.exec(QStringLiteral("update or insert into QVMONEY (M2COMP, M2NUMBER, M2LVEBF, M2LVEDUE) values (?, ?, ?, ?) matching (M2COMP, M2NUMBER)"),
                {comp, number, days, due});
    };
    if (!e) {
        // With old numbers in use the line is only listed; without a pending entry, offerCreation
        // passes it by.
        if (st.opt.oldNumbers) return p.skip(kNotOnFile);
        p.skip(kNotOnFile);
        st.pending[p.lineNo] = {number, nameField, *ppt, write};
        return;
    }
    p.writes(write);
}

} // namespace

QString leaveCreateQuestion(const QString& number, const QString& name, const QString& ppt)
{
    return QStringLiteral("Employee ") + number + QStringLiteral(" named ") + name + QStringLiteral(" ppt ") + ppt
           + QStringLiteral(" not on file - Would you like to Create a Basic Employee Record? ");
}

ImportResult runLeaveFileImport(LeaveFileKind kind, const QString& fromDate, const QString& path, Progress* progress,
                                std::function<void(int)> afterWrite)
{
    // Declared before any context value is changed, so that the old values are the ones saved and
    // they return only after runImport has ended.
    ContextKeep keep;
    Context& c = ctx();
    c.p7flag109 = QStringLiteral("N");   // these files are always comma-separated
    // The callbacks hold shared copies of the pointer, so what prepare or a line stores is seen by
    // the later steps.
    auto st = std::make_shared<LeaveState>();
    st->kind = kind;
    TypeOps t;
    t.header = 1;
    t.allEmployees = true;
    t.oneLineEach = true;   // one row an employee (and from date): a second line would replace it
    t.prepare = [st](Job& job) -> QString {
        // A text returned from here is the reason the import cannot go ahead; an empty one lets it
        // continue. Taken files carry a date on each line, so their from date is not checked here.
        if (st->kind != LeaveFileKind::Taken) {
            const auto d = importDate(st->from);
            if (!d) return QStringLiteral("The From Date ") + quotedText(st->from) + QStringLiteral(" is not a date.");
            st->from = *d;
            ctx().semester = 1;
        } else if (ctx().c2hpday <= 0) {
            return kHoursPerDay;   // the leave rate needs the hours of a day
        }
        return loadPayPoints(job);
    };
    st->from = fromDate;
    t.line = [st](Job& job, LineFields& f, Plan& p) { leaveLine(*st, job, f, p); };
    // Left empty because the line callback makes all the checks itself.
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    t.confirm = [st](Job&, std::vector<Plan>& plans) { return offerCreation(st->pending, plans); };
    // Only the brought-forward file has a clear step. The delete covers every leave type of the
    // company, not just normal leave.
    if (kind == LeaveFileKind::LeaveDue)
        t.clear = [](Job& job, Database& db) { db.exec(QStringLiteral("delete from QVLTRAN where L3COMP = ?"), {job.comp}); };
    ImportOptions o;
    o.entry = kind == LeaveFileKind::Taken ? QStringLiteral("Leave Taken File") : QStringLiteral("Leave Journal File");
    o.afterWrite = std::move(afterWrite);
    return runImport(t, o, path, progress);
}

ImportResult runLeaveJournalFile(const LeaveJournalOptions& opt, const QString& path, Progress* progress)
{
    ContextKeep keep;
    auto st = std::make_shared<JournalState>();
    st->opt = opt;
    TypeOps t;
    // A negative count of header lines is taken as 0.
    t.header = std::max(opt.headerLines, 0);
    t.oneLineEach = true;   // one journal an employee: a second line would replace it
    t.prepare = [st](Job& job) -> QString {
        const auto d = importDate(st->opt.date);
        if (!d) return QStringLiteral("The Journal Date ") + quotedText(st->opt.date) + QStringLiteral(" is not a date.");
        st->opt.date = *d;
        // The journal's year is the tax year of this run's leave due.
        const int year = d->right(4).toInt();
        // Queued as a before step and not set at once; leaveDueWith depends on it when the writes
        // run.
        job.before.push_back([year](Database&) {
            Context& c = ctx();
            c.c2taxyear = year;
            c.viewyear = year;
        });
        if (st->opt.oldNumbers) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select N3OLDNO, N3NUMBER from QVNEWNO where N3COMP = ?"), {job.comp});
            while (q.next()) job.newNumbers.insert(q.value(0).toString().left(5), q.value(1).toString().left(5));
        }
        return QString();
    };
    t.line = [st](Job& job, LineFields& f, Plan& p) { journalLine(*st, job, f, p); };
    t.check = [](Job&, const Employee&, LineFields&, Plan&) {};
    t.confirm = [st](Job&, std::vector<Plan>& plans) { return offerCreation(st->pending, plans); };
    // Here too the delete takes all leave rows of the company, so the dues worked out in the
    // writes start from what is left after it.
    t.clear = [](Job& job, Database& db) { db.exec(QStringLiteral("delete from QVLTRAN where L3COMP = ?"), {job.comp}); };
    ImportOptions o;
    o.entry = QStringLiteral("Leave Journal File");
    o.headerLines = t.header;
    o.afterWrite = opt.afterWrite;
    return runImport(t, o, path, progress);
}

} // namespace qv::import
