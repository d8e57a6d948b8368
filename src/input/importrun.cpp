#include "input/importrun.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/filteredselect.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/table.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/idindexes.h"
#include "input/importjob.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>

namespace qv::import {

// ---- the type list ----

const std::vector<ImportType>& importTypes()
{
    static const std::vector<ImportType> types = {
        {"Absent", 'T', 1, " Set the Absent Flag ", true},
        {"Account No", 'O', 1, " Import Account Numbers", true},
        {"Allowance", 'A', 1, "", true},
        {"Bank No", '@', 1, "", true},
        {"US$ Medical Aid", '~', 2, "", true},
        {"Client Time Sheet", 'R', 1, "", true},
        {"Cost Centres", 'V', 1, " Import Cost Centres", true},
        {"Date of Birth", 'I', 1, " Import Dates of Birth", true},
        {"Days Worked", 'W', 1, "", true},   // the phrase names the company's time caption
        {"Deduction", 'D', 1, "", true},
        {"Roster Layout", 'Y', 1, "", true},
        {"End Date", 'X', 1, " Import End Dates", true},
        {"Grade", '*', 1, " Import Grades", true},
        {"ID Number", 'U', 1, " Import ID Numbers", true},
        {"Leave Taken", 'K', 1, " Import Leave Taken ", true},
        {"Loans", 'L', 1, " Import Loans ", true},
        {"Loan Deductions", 'G', 2, " Import Loan Deductions ", true},
        {"Loan Transactions", 'N', 2, " Import Loan Transactions ", true},
        {"Medical Aid", 'M', 1, " Current Medical Aid Values ", true},
        {"NSSA Number", 'C', 1, " Import NSSA Numbers", true},
        {"Other Job", 'J', 1, " Set the Other Employment Flag ", true},
        {"ZWG PAYE", 'P', 1, " Override the ZWG PAYE with Amounts ", true},
        {"Pension Number", 'Q', 1, " Import Pension Numbers", true},
        {"Personal Dates", 'F', 2, " Import Personal Dates", true},
        {"Salary", 'B', 2, " Update Basic Salary", true},
        {"Start Date", 'E', 1, " Import Start Dates", true},
        {"S/Time", 'S', 1, " Import Short Time ", true},
        {"Uniforms", 'Z', 1, " Import Uniform Sizes and Quantities", true},
        {"US$ PAYE", '$', 1, " Override the US$ PAYE with Amounts ", true},
        {"Leave Jnl", '&', 1, " Import Leave Journals", true},
        {"Leave Allow", '%', 2, " Import Leave Allowances", true},
        {"T1PAYE", 'S', 1, " Import Short Time ", true},
        {"US$ Salary", '?', 2, " Import US$ Salaries", true},
        {"US$ Account", '\\', 1, "", true},
        {"CABS Loans", 'H', 1, " Import CABS Loan Amendments ", true},
        {"Both Accounts", '#', 2, " Import Both Bank Accounts", true},
        {"HR System Employees", '[', 1, " Import HR System Employees", true},
        {"Period Transaction", ']', 1, " Import Period Transaction", true},
    };
    return types;
}

QStringList fullTypeList()
{
    QStringList out;
    for (const ImportType& t : importTypes())
        out << (t.letter == 'M' && ctx().p7flag122 == QLatin1String("A") ? QStringLiteral("ZWG Medical Aid") : t.entry);
    return out;
}

QStringList basicTypeList() { return {"Allowance", "Days Worked", "Deduction", "Salary"}; }

ImportType mapType(const QString& entry)
{
    if (entry == QLatin1String("ZWG Medical Aid")) return importTypes()[18];
    for (const ImportType& t : importTypes())
        if (t.entry == entry) return t;
    ImportType s = importTypes()[26];   // any other text reads short time
    s.entry = entry;
    return s;
}

QString confirmText(const ImportOptions& o, const QString& path, const QString& chosenDesc)
{
    const ImportType t = mapType(o.entry);
    QString phrase = t.phrase;
    if (t.letter == 'W') {
        const QString& unit = ctx().c2timehd;
        phrase = QStringLiteral(" Import ")
                 + (unit == QLatin1String("H") ? QStringLiteral("Hours Worked")
                                               : unit == QLatin1String("S") ? QStringLiteral("Shifts Worked") : QStringLiteral("Days Worked"));
    } else if (phrase.isEmpty() && !o.all) {
        phrase = QStringLiteral(" Import ") + o.entry + QStringLiteral(" code ") + QStringLiteral(" - ") + QString::number(o.code)
                 + QLatin1Char(' ') + chosenDesc;
    }
    return kAboutTo + phrase + QStringLiteral(" from ") + path;
}

QString noLineText(const QString& path)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" holds no line to import. Nothing has been changed.");
}

QString nothingToReplaceText(const QString& path)
{
    return QStringLiteral("No line of the file ") + path
           + QStringLiteral(" can be imported, so the existing amounts of the other staff are not removed. Nothing has been changed.");
}

LineList::LineList(const QString& fileName) : fileName_(fileName) {}

LineList::~LineList() = default;

QString LineList::path() const
{
    return QFileInfo(companyDatabaseFile(ctx().c2comp)).absolutePath() + QLatin1Char('/') + fileName_;
}

void LineList::add(const QString& line)
{
    ++count_;
    if (held_.size() < kHeldLines) held_ << line;
    if (count_ <= kListedLines) return;
    if (count_ == kListedLines + 1) {
        // The list is longer than a message shows: the whole of it goes to its file.
        file_ = std::make_unique<QSaveFile>(path());
        written_ = file_->open(QIODevice::WriteOnly | QIODevice::Text);
        for (int i = 0; i < kListedLines && written_; ++i)
            written_ = file_->write(held_[i].toUtf8()) >= 0 && file_->write("\n", 1) == 1;
    }
    if (written_) written_ = file_->write(line.toUtf8()) >= 0 && file_->write("\n", 1) == 1;
}

QString LineList::text()
{
    if (count_ <= kListedLines) return held_.join(QLatin1Char('\n'));
    QString out = held_.mid(0, kListedLines).join(QLatin1Char('\n'));
    out += QStringLiteral("\n... and %1 more line(s), %2 in all.").arg(count_ - kListedLines).arg(count_);
    if (written_ && file_->commit())
        out += QStringLiteral("\nThe whole list is in the file ") + path() + QLatin1Char('.');
    else
        out += QStringLiteral("\nThe whole list could not be written to ") + path() + QStringLiteral(": ") + file_->errorString();
    written_ = false;
    return out;
}

QString listedLines(const QStringList& lines, const QString& fileName)
{
    LineList list(fileName);
    for (const QString& l : lines) list.add(l);
    return list.text();
}

// ---- slots ----

int earningsSlot(const std::vector<std::pair<int, int>>& rows, int code, int limit)
{
    int expected = 1, slot = 0, highest = 0;
    for (const auto& [seq, c] : rows) {
        highest = std::max(highest, seq);
        if (c == code) {
            if (slot == 0) slot = expected;
        } else if (seq > expected && slot == 0) {
            slot = expected;
        } else {
            ++expected;
        }
    }
    if (slot == 0 && highest < limit) slot = expected;
    return slot >= 1 && slot <= limit ? slot : 0;
}

int deductionSlot(const std::vector<std::pair<int, int>>& rows, int code)
{
    int expected = 1, slot = 0, last = 0;
    for (const auto& [seq, c] : rows) {
        last = seq;
        if (c == code) {
            slot = seq;
            break;
        }
        if (seq > expected) {
            slot = expected;
            break;
        }
        ++expected;
    }
    if (slot == 0 && last < 10) slot = expected;
    return slot >= 1 && slot <= 10 ? slot : 0;
}

// ---- the run ----

namespace {

// The company's ID index made again for every employee (as the index's own rebuild does it).
bool rebuildIdIndex()
{
    Context& c = ctx();
    const QString scope = c.staffscope, kind = c.kindletter;
    c.staffscope = QStringLiteral("A");
    c.kindletter = QStringLiteral("I");
    const bool done = d41makeidtbl();
    c.staffscope = scope;
    c.kindletter = kind;
    return done;
}

void loadEmployees(Job& job, const TypeOps& ops)
{
    Context& c = ctx();
    const QString scope = c.staffscope, absent = c.absentmode;
    c.staffscope = QStringLiteral("Y");
    c.absentmode = QStringLiteral("Y");   // absent employees stay in the list
    if (ops.currentEmployees) {
        e28filtercurrentmaster();
    } else if (ops.allEmployees) {
        e27filterallmaster();
    } else if (job.opt.specificPpt && QStringLiteral("V@KLNG").contains(job.letter)) {
        // One pay point: the cost-centre, bank-number, leave-taken and loan runs keep the list of
        // the chosen pay point; every other kind reads against the tax year's employees.
        c.fromppt = c.toppt = job.opt.ppt;
        e31filtermasterppts();
    } else {
        e29filterytdmaster();
    }
    c.staffscope = scope;
    c.absentmode = absent;
    // The list by the master file's own filter, read in one statement of the columns the checks need.
    Table& t = dm().qvmastertbl;
    Database& db = dm().ibquorin;
    const QString filter = t.filtered() ? t.filter() : QString();
    applyFilter(&t, QString());
    QSqlQuery q = selectFiltered(db, QStringLiteral("QVMASTER"), QStringLiteral("M1NUMBER, M1PPT, M1RATE, M1DAYS, M1MINWAGE, M1COST"),
                                 QStringLiteral("M1COMP = ?"), {job.comp}, filter, QStringLiteral("M1NUMBER"));
    while (q.next()) {
        Employee e;
        e.number = q.value(0).toString().left(5);
        e.ppt = q.value(1).toString().left(3);
        e.rate = q.value(2).toDouble();
        e.days = q.value(3).toDouble();
        e.minwage = q.value(4).toString().trimmed();
        e.cost = q.value(5).toString().left(6);
        job.index.insert(e.number, int(job.list.size()));
        job.list.push_back(e);
    }
}


QString lineText(const Plan& p)
{
    QString s = QStringLiteral("Line ") + QString::number(p.lineNo);
    if (!p.employee.isEmpty()) s += QStringLiteral(", employee ") + p.employee.trimmed();
    return s + QStringLiteral(": ") + p.reason;
}

// A line that writes for an employee (and key) what an earlier line of the file writes already
// is refused, naming that line: one of the two would silently replace the other, or be added to
// it. `first` holds the employee and key of each line that writes, with its number; true when
// `p` was refused.
bool refuseRepeat(QHash<QString, int>& first, Plan& p)
{
    const QString key = p.employee + QLatin1Char('|') + p.key;
    const auto seen = first.constFind(key);
    if (seen == first.constEnd()) {
        first.insert(key, p.lineNo);
        return false;
    }
    const QString what = p.employee.isEmpty() ? p.key
                         : p.key.isEmpty()    ? QStringLiteral("employee")
                                              : QStringLiteral("employee and ") + p.key;
    p.refuse(QStringLiteral("line %1 is for the same %2; a file gives each one line").arg(*seen).arg(what));
    return true;
}

const QString kBrokenQuote = QStringLiteral("a field opens a quote that a later field closes (a separator inside quotes)");

// A message with the file's encoding note after it.
QString withNote(const QString& message, const QString& note) { return note.isEmpty() ? message : message + QStringLiteral("\n") + note; }

bool keepsPayGenerated(QChar l) { return l == 'C' || l == 'F' || l == 'I' || l == 'U' || l == 'V'; }

ImportResult refuseRun(const QString& text)
{
    ImportResult r;
    r.message = text;
    dialogs().message(text);
    return r;
}

} // namespace

const Employee* findEmployee(const Job& job, const QString& key)
{
    auto it = job.index.find(key);
    if (it != job.index.end()) return &job.list[*it];
    if (job.letter == '[') return nullptr;
    QString bare = key.trimmed();
    while (bare.size() < 5) {
        bare.prepend(QLatin1Char('0'));
        it = job.index.find(bare.rightJustified(5, QLatin1Char(' ')));
        if (it != job.index.end()) return &job.list[*it];
    }
    return nullptr;
}

const Employee* lineEmployee(const Job& job, const QString& field, Plan& p)
{
    if (field.isEmpty()) return nullptr;
    p.employee = field;
    const auto key = employeeKey(field);
    if (!key) {
        p.refuse(QStringLiteral("employee number \"") + field + QStringLiteral("\" is longer than 5 characters"));
        return nullptr;
    }
    p.employee = *key;
    const Employee* e = *key == QLatin1String("99999") ? nullptr : findEmployee(job, *key);
    if (!e) {
        p.skip(QStringLiteral("employee not found"));
        return nullptr;
    }
    p.employee = e->number;
    p.onPayroll = true;
    return e;
}

ImportResult runImport(const ImportOptions& o, const QString& path, Progress* progress)
{
    const TypeOps* ops = typeOps(mapType(o.entry).letter);
    if (!ops) return refuseRun(kNotBuilt);
    return runImport(*ops, o, path, progress);
}

namespace {
// An import reads its employees as their screens do (the leave rate, the currencies of the pay
// point) and writes only what its file says: the fill-ins of such a read (a blank pension number,
// pay point, grade or cost centre) are held and dropped, never stored by the check pass of a file
// that is then refused, nor slipped into an import's transaction.
struct ImportReadsOnly {
    MasterRepairsHeld held;
    ~ImportReadsOnly() { takemasterrepairs(); }
};
} // namespace

ImportResult runImport(const TypeOps& type, const ImportOptions& o, const QString& path, Progress* progress)
{
    const ImportReadsOnly readsOnly;
    Context& c = ctx();
    Job job;
    job.opt = o;
    job.letter = mapType(o.entry).letter;
    job.comp = c.c2comp;
    const TypeOps* ops = &type;

    // Another station's major run (a pay update, a period start) holds the company. After an
    // override the import stops with the override's own word: the operator repeats it.
    a18checkpower();
    if (c.p7flag90 == QLatin1String("Y")) {
        if (a15cannotrun()) {
            ImportResult r;
            r.message = QStringLiteral("Press Update to continue");
            return r;
        }
        return refuseRun(kMajorRunHeld);
    }
    if (ops->prepare) {
        const QString why = ops->prepare(job);
        if (!why.isEmpty()) return refuseRun(why);
    }

    // The file looked over whole first (its size, kind, line lengths and code page), holding
    // only the line in hand; the check pass then reads it again a line at a time.
    ImportLines file(path);
    if (!file.refusal().isEmpty()) return refuseRun(file.refusal());

    Database& db = dm().ibquorin;
    ImportResult result;
    // What the check pass keeps: the lines that write (all lines but the silent ones for a type
    // that asks its questions over them), and none once a line is refused, as nothing will then be
    // written; the refused and skipped lines as the messages list them; the keys the test of
    // repeated lines needs.
    std::vector<Plan> plans;
    LineList refused(kRefusedLinesFile), skipped(kSkippedLinesFile);
    QHash<QString, int> firstWriter;   // employee and key -> the first line writing them
    int lines = 0;                     // lines under the header, silent ones left out
    bool replaces = false;             // a line writes, or names an employee of the payroll
    const auto keep = [&](Plan&& p) {
        if (p.verdict == Plan::Silent) return;
        ++lines;
        if (ops->confirm) {
            plans.push_back(std::move(p));
            return;
        }
        if (p.verdict == Plan::Write && ops->oneLineEach) refuseRepeat(firstWriter, p);
        replaces = replaces || p.verdict == Plan::Write || p.onPayroll;
        if (p.verdict == Plan::Refuse) {
            refused.add(lineText(p));
            plans.clear();
        } else if (!refused.isEmpty()) {
            // Nothing will be written: the line is not kept.
        } else if (p.verdict == Plan::Skip) {
            skipped.add(lineText(p));
        } else {
            plans.push_back(std::move(p));
        }
    };
    try {
        loadEmployees(job, *ops);
        if (ops->oldNumbers && o.negative) {
            QSqlQuery q = db.exec(QStringLiteral("select N3OLDNO, N3NUMBER from QVNEWNO where N3COMP = ?"), {job.comp});
            while (q.next()) job.newNumbers.insert(q.value(0).toString().left(5), q.value(1).toString().left(5));
        }
        if (progress) progress->start(file.lineCount() * 2, QStringLiteral("Checking the file"));

        // ---- check pass ----
        const int skipTo = ops->header >= 0 ? ops->header : ops->line ? std::max(o.headerLines, 0) : std::max(o.headerLines, 1);
        const QChar sep = c.p7flag109 == QLatin1String("B") ? QLatin1Char(' ') : QLatin1Char(',');
        QString text;
        for (int lineNo = 1; file.next(text); ++lineNo) {
            if (progress) progress->breathe();
            Plan p;
            p.lineNo = lineNo;
            if (p.lineNo <= skipTo) continue;
            // No layout reads more than a few values (and the one field some ask for after the
            // data): a line far beyond that is no line of this import.
            if (const qsizetype values = text.count(sep) + 1; values > kValueLimit) {
                p.refuse(QStringLiteral("the line holds %1 values, far more than any layout of the import reads (at most %2)")
                             .arg(values)
                             .arg(kValueLimit));
                keep(std::move(p));
                continue;
            }
            LineFields f(text);
            if (ops->line) {
                ops->line(job, f, p);
                if (p.verdict == Plan::Silent) continue;
                if (f.broken() && p.verdict != Plan::Refuse) p.refuse(kBrokenQuote);
                keep(std::move(p));
                continue;
            }
            QString number;
            if (ops->leading) {
                number = ops->leading(job, f, p);
                if (p.verdict != Plan::Silent) {
                    keep(std::move(p));
                    continue;
                }
            } else {
                if (job.opt.pptIncluded) {
                    const QString ppt = f.next();
                    if (ppt.isEmpty() || ppt.compare(QLatin1String("Ppt"), Qt::CaseInsensitive) == 0
                        || ppt.compare(QLatin1String("Pay Point"), Qt::CaseInsensitive) == 0)
                        continue;
                    p.ppt = a22rightjustify(ppt, 3);
                }
                number = ops->readNumber ? ops->readNumber(f) : f.next();
            }
            if (number.isEmpty()) continue;
            p.employee = number;
            const auto key = employeeKey(number);
            if (!key) {
                p.refuse(QStringLiteral("employee number \"") + number + QStringLiteral("\" is longer than 5 characters"));
            } else {
                QString k = *key;
                if (ops->oldNumbers && o.negative && job.newNumbers.contains(k)) k = job.newNumbers.value(k);
                p.employee = k;
                const Employee* e = k == QLatin1String("99999") ? nullptr : findEmployee(job, k);
                if (!e && ops->unknown) {
                    ops->unknown(job, k, f, p);
                } else if (!e) {
                    p.skip(QStringLiteral("employee not found"));
                } else {
                    p.employee = e->number;
                    p.onPayroll = true;
                    ops->check(job, *e, f, p);
                    if (f.broken() && p.verdict != Plan::Refuse)
                        p.refuse(kBrokenQuote);
                }
            }
            keep(std::move(p));
        }
    } catch (const DbError& e) {
        return refuseRun(QStringLiteral("The file could not be checked: ") + e.message());
    }
    // A type that asks its questions keeps its plans whole: its repeated and refused lines are
    // found here, in the file's order.
    if (ops->confirm) {
        if (ops->oneLineEach)
            for (Plan& p : plans)
                if (p.verdict == Plan::Write) refuseRepeat(firstWriter, p);
        for (const Plan& p : plans)
            if (p.verdict == Plan::Refuse) refused.add(lineText(p));
    }

    const auto held = [&] {
        result.refused = refused.held();
        result.refusedCount = refused.size();
        result.skipped = skipped.held();
        result.skippedCount = skipped.size();
    };
    if (refused.isEmpty() && lines == 0) {
        // Nothing under the header: an empty file, a header alone, or a file saved without the
        // layout's lines. Even the clearing of earlier amounts waits for a line to replace them.
        if (progress) progress->finish();
        return refuseRun(withNote(noLineText(path), file.encodingNote()));
    }
    const auto refuseFile = [&] {
        if (progress) progress->finish();
        held();
        result.skipped.clear();
        result.skippedCount = 0;
        result.message = QStringLiteral("The file was not imported: %1 line(s) refused. Nothing has been changed.\n").arg(refused.size())
                         + refused.text();
        result.message = withNote(result.message, file.encodingNote());
        dialogs().message(result.message);
        return result;
    };
    if (!refused.isEmpty()) return refuseFile();
    if (ops->confirm && !ops->confirm(job, plans)) {
        if (progress) progress->finish();
        return result;
    }
    if (ops->confirm && ops->oneLineEach) {
        // The questions may have given lines that were passed over a write (an employee created
        // for them): a repeat among those refuses the file as well, before anything is written.
        firstWriter.clear();
        for (Plan& p : plans)
            if (p.verdict == Plan::Write) refuseRepeat(firstWriter, p);
        for (const Plan& p : plans)
            if (p.verdict == Plan::Refuse) refused.add(lineText(p));
        if (!refused.isEmpty()) return refuseFile();
    }
    // The lines a type with questions kept whole that write nothing, as the messages list them.
    if (ops->confirm)
        for (const Plan& p : plans)
            if (p.verdict == Plan::Skip) skipped.add(lineText(p));
    // "Remove Existing Amounts" takes the allowance from every employee: only for a file that
    // names at least one employee of the payroll (a line with 0 for him is a line that replaces).
    const bool noneReplace = ops->confirm ? std::none_of(plans.begin(), plans.end(),
                                                         [](const Plan& p) { return p.verdict == Plan::Write || p.onPayroll; })
                                          : !replaces;
    if (o.remove && ops->clear && noneReplace) {
        if (progress) progress->finish();
        return refuseRun(withNote(nothingToReplaceText(path) + QLatin1Char('\n') + skipped.text(), file.encodingNote()));
    }
    held();

    // ---- write pass ----
    try {
        RunTransaction run;
        if (ops->majorRun && !run.takeMajorRunLock()) {
            if (progress) progress->finish();
            result.skipped.clear();
            result.skippedCount = 0;
            return result;
        }
        if (progress) progress->setCaption(QStringLiteral("Writing amounts away to employee records"));
        if (o.remove && ops->clear) ops->clear(job, db);
        for (auto& w : job.before) w(db);
        for (const Plan& p : plans) {
            if (progress) progress->breathe();
            if (p.verdict != Plan::Write) continue;
            p.write(db);
            ++result.written;
            if (o.afterWrite) o.afterWrite(p.lineNo);
            if (o.lineWritten) o.lineWritten(p.lineNo, p.employee);
        }
        for (auto& w : job.after) w(db);
        // The ID index rebuilt from the numbers just written, in the same transaction: a rebuild
        // that fails (it has shown why) keeps none of the import either.
        if (job.letter == 'U' && o.fromButton && !rebuildIdIndex()) {
            run.rollback();
            if (progress) progress->finish();
            result.written = 0;
            result.skipped.clear();
            result.skippedCount = 0;
            result.message = kIdIndexFailed;
            dialogs().message(result.message);
            return result;
        }
        if (!keepsPayGenerated(job.letter))
            db.exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {job.comp});
        run.commit();
    } catch (const DbError& e) {
        if (progress) progress->finish();
        result.written = 0;
        result.skipped.clear();
        result.skippedCount = 0;
        result.message = QStringLiteral("The import failed and nothing has been changed: ") + e.message();
        dialogs().message(result.message);
        return result;
    }
    result.committed = true;
    if (!keepsPayGenerated(job.letter)) {
        c.p7flag87 = QStringLiteral("N");
        c.salgenread = c.p7flag87;
    }
    if (progress) progress->finish();
    if (!skipped.isEmpty()) {
        result.message = QStringLiteral("%1 line(s) imported. These lines were not imported:\n").arg(result.written) + skipped.text();
        result.message = withNote(result.message, file.encodingNote());
        dialogs().message(result.message);
    } else if (!file.encodingNote().isEmpty()) {
        result.message = QStringLiteral("%1 line(s) imported.\n").arg(result.written) + file.encodingNote();
        dialogs().message(result.message);
    }
    return result;
}

} // namespace qv::import
