/*
 * Counts and deletes one employee's rows of a period, and carries a period's history between
 * databases through comma-separated files. An export writes each section to its own file. An
 * import first has checkSection turn every file into typed rows and collect the problems, and
 * starts its repair run only when there are none. Inside the run a section's old rows are deleted
 * and the new ones go in through RowInserter, except the extra transactions, which update rows
 * that are already there. Company and viewed year come from the shared context throughout.
 */
#include "repairs/transferfiles.h"

#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/importfile.h"
#include "platform/dialogs.h"
#include "platform/spreadsheet.h"
#include "repairs/fixmodes.h"
#include "reports/ytd/transferlayout.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <QSqlQuery>
#include <QVariant>

namespace qv {

PeriodRows periodrowsof(const QString& number, int period)
{
    Database& db = dm().ibquorin;
    const Context& c = ctx();
    // The three counts share this list, so the placeholders of each statement must keep the order
    // company, number, year, period.
    const QVariantList keys{c.c2comp, number, c.viewyear, period};
    PeriodRows r;
    r.trans = db.scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), keys).toInt();
    r.allows = db.scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ?"), keys).toInt();
    r.dedns = db.scalar(QStringLiteral("select count(*) from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = ?"), keys).toInt();
    return r;
}

// Counts the rows first so that the question can name them, then deletes by the same keys. The
// numbers handed back are those the deletes affected, not those counted before the question.
RepairOutcome removeperiodrows(const QString& number, const QString& name, int period, PeriodRows* removed)
{
    const Context& c = ctx();
    const PeriodRows rows = periodrowsof(number, period);
    PeriodRows done;
    if (rows.trans + rows.allows + rows.dedns == 0) {
        dialogs().message(QStringLiteral("Employee ") + number.trimmed() + QStringLiteral(" has no records in Period ") + QString::number(period) +
                          QStringLiteral(" of ") + QString::number(c.viewyear));
        if (removed) *removed = done;
        return RepairOutcome::NothingToDo;
    }
    const QString question = QStringLiteral("Are you sure you want to remove the records of Employee ") + number.trimmed() +
                             (name.trimmed().isEmpty() ? QString() : QStringLiteral(" ") + name.trimmed()) + QStringLiteral(" for Period ") +
                             QString::number(period) + QStringLiteral(" of ") + QString::number(c.viewyear) + QStringLiteral(": ") +
                             QString::number(rows.trans) + QStringLiteral(" transaction, ") + QString::number(rows.allows) +
                             QStringLiteral(" allowance and ") + QString::number(rows.dedns) + QStringLiteral(" deduction rows?");
    const RepairOutcome outcome = runRepair(question, QStringLiteral("Records Removed"), [&](RepairRun&) {
        Database& db = dm().ibquorin;
        const QVariantList keys{c.c2comp, number, c.viewyear, period};
        // Cleared at the start of the body so that only the deletes of this pass are reported.
        done = {};
        done.trans = db.exec(QStringLiteral("delete from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), keys).numRowsAffected();
        done.allows = db.exec(QStringLiteral("delete from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ?"), keys).numRowsAffected();
        done.dedns = db.exec(QStringLiteral("delete from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = ?"), keys).numRowsAffected();
    });
    if (removed) *removed = done;
    return outcome;
}

namespace {

using K = TransferKind;
using S = TransferSectionId;

// The widths of the text columns a transfer file fills.
int textWidth(const QString& field)
{
    static const QHash<QString, int> widths{{"Y1COST", 6}, {"Y1PPT", 3}, {"Y1MONEY", 1}, {"Y2COST", 6}, {"Y2PPT", 3}, {"Y2MONEY", 1},
                                            {"T1PPT", 3},  {"T1COST", 6}, {"T1ZIMORUSD", 1}};
    // A plain text field that is not in the table gets width 0 and then accepts only an empty
    // value, so a new text column of the layout needs an entry above.
    return widths.value(field, 0);
}

// A period without a calendar entry gives an empty text. The result goes both into the path of the
// transfer file and into T1PAYDATE of the rebuilt rows, so export and import must find the same
// date to meet at the same file.
QString payDateOf(int period)
{
    return dm().ibquorin
        .scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"), {ctx().c2comp, ctx().viewyear, period})
        .toString()
        .trimmed();
}

// One checked line of a section: the employee and the values by column name.
struct TransferRow {
    int line = 0;
    QString number;
    // The keys are the layout's field names exactly as spelled there. importsections looks values
    // up and adds its own under upper-case names, so the two spellings must agree or a column
    // would appear twice.
    QHash<QString, QVariant> values;
};

struct CheckedSection {
    S id;
    QString file;
    QList<TransferRow> rows;
};

// Reads and checks a section's file whole; the problems are added to `problems`.
CheckedSection checkSection(S id, int period, QStringList& problems)
{
    const TransferSection& s = transferSection(id);
    CheckedSection out{id, transferFilePath(id, period, payDateOf(period)), {}};
    const QString shown = QFileInfo(out.file).fileName();
    // A missing or refused file adds one problem and returns a section without rows; that single
    // problem is enough to stop the whole import.
    if (!QFileInfo::exists(out.file)) {
        problems << import::fileMissingText(out.file);
        return out;
    }
    const import::FileText text = import::readImportFile(out.file);
    if (!text.refusal.isEmpty()) {
        problems << shown + QStringLiteral(": ") + text.refusal;
        return out;
    }
    const std::vector<QStringList> lines = parseCsv(text.lines.join(QLatin1Char('\n')));
    QStringList fields;   // the column names, made once
    for (const TransferColumn& col : s.columns) fields << QString::fromLatin1(col.field);
    for (size_t i = 2; i < lines.size(); ++i) {
        const QStringList& f = lines[i];
        const int lineNo = int(i) + 1;
        // A line with a blank first field is passed without a problem, even when its other fields
        // are filled.
        if (f.isEmpty() || f[0].trimmed().isEmpty()) continue;
        const QString where = shown + QStringLiteral(" line ") + QString::number(lineNo) + QStringLiteral(": ");
        // Too few fields refuse the line before a column index could run past its end; surplus
        // fields at the end are ignored.
        if (f.size() < int(s.columns.size())) {
            problems << where + QStringLiteral("%1 fields where %2 are needed").arg(f.size()).arg(s.columns.size());
            continue;
        }
        TransferRow row;
        row.line = lineNo;
        bool bad = false;
        // The loop stops at the first bad value, so a line adds at most one problem.
        for (int c = 0; c < int(s.columns.size()) && !bad; ++c) {
            const TransferColumn& col = s.columns[size_t(c)];
            const QString& field = fields[c];
            const QString value = f[c].trimmed();
            if (c == 0) {
                // The key that employeeKey returns, not the text as typed, becomes the row's
                // number. It is later looked up among the stored master numbers, so it must have
                // their form, blanks in front included.
                const std::optional<QString> key = import::employeeKey(value);
                if (!key) {
                    problems << where + QStringLiteral("\"") + value + QStringLiteral("\" is not an employee number");
                    bad = true;
                } else {
                    row.number = *key;
                }
                continue;
            }
            switch (col.kind) {
            // A Shown column gets no entry in values and so never reaches the database.
            case K::Shown: break;
            case K::Text: {
                // Pay points and cost centres are stored right-justified, as every import stores them.
                const bool code = field.endsWith(QLatin1String("PPT")) || field.endsWith(QLatin1String("COST"));
                // Codes are brought to their width by justifiedCode, while other text must fit as
                // typed: for Y1MONEY with width 1, "Y" passes and "US" is refused.
                const std::optional<QString> text =
                    code ? import::justifiedCode(value, textWidth(field)) : (value.size() <= textWidth(field) ? std::optional<QString>(value) : std::nullopt);
                if (!text) {
                    problems << where + QStringLiteral("\"") + value + QStringLiteral("\" is too long for ") + QString::fromLatin1(col.caption);
                    bad = true;
                } else {
                    // An empty code is entered as an empty string, whatever justifiedCode made of
                    // it.
                    row.values.insert(field, code && value.isEmpty() ? QString() : *text);
                }
                break;
            }
            case K::Amount: {
                const std::optional<long double> n = import::plainNumber(value);
                if (!n) {
                    problems << where + QStringLiteral("\"") + value + QStringLiteral("\" is not an amount (") + QString::fromLatin1(col.caption) + QStringLiteral(")");
                    bad = true;
                } else {
                    // Narrowed to double because a QVariant has no long double.
                    row.values.insert(field, double(*n));
                }
                break;
            }
            case K::Whole: {
                const std::optional<int> n = import::plainWhole(value);
                if (!n) {
                    problems << where + QStringLiteral("\"") + value + QStringLiteral("\" is not a whole number (") + QString::fromLatin1(col.caption) + QStringLiteral(")");
                    bad = true;
                } else {
                    row.values.insert(field, *n);
                }
                break;
            }
            }
        }
        // A bad line is left out here, but its problem is already noted and keeps the import from
        // starting.
        if (!bad) out.rows.append(row);
    }
    return out;
}

// The insert of one section's rows: every row of a section fills the same columns, so the
// statement is made and prepared once, from the first row, and each row binds its values.
class RowInserter {
public:
    RowInserter(Database& db, QString table) : db_(db), table_(std::move(table)) {}
    void insert(const QHash<QString, QVariant>& values)
    {
        // The statement is built on the first row, and again only if the number of columns
        // changes.
        if (cols_.isEmpty() || values.size() != cols_.size()) {
            cols_ = values.keys();
            // A QHash gives its keys in no fixed order. Sorting settles one order, which the
            // column list, the placeholders and the bound values all follow.
            cols_.sort();
            QStringList marks;
            for (int i = 0; i < cols_.size(); ++i) marks << QStringLiteral("?");
            sql_ = QStringLiteral("insert into ") + table_ + QStringLiteral(" (") + cols_.join(QStringLiteral(", ")) +
                   QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        QSqlQuery& q = db_.prepared(sql_);
        for (int i = 0; i < cols_.size(); ++i) {
            const auto it = values.constFind(cols_[i]);
            // A row with the right number of columns but a different name among them ends here
            // with an error, instead of leaving a placeholder with the value of the row before.
            if (it == values.constEnd()) throw DbError(QStringLiteral("A transfer row without ") + cols_[i]);
            q.bindValue(i, it.value());
        }
        if (!q.exec()) throw queryError(q, sql_);
        // Releases the statement's result so that the kept query can be bound and run again for
        // the next row.
        q.finish();
    }

private:
    Database& db_;
    QString table_;
    QStringList cols_;
    QString sql_;
};

} // namespace

// Gives true only when the question was accepted and every section was written. A refused question
// also gives false, but leaves both lists of the result empty, which tells it from a failed write.
bool exportsections(int mode, int period, TransferExport* result)
{
    const Context& c = ctx();
    const QString caption = QString::fromLatin1(fixMode(mode == 9 ? 9 : 7)->run);
    TransferExport r;
    if (!dialogs().confirm(fixQuestion(caption))) {
        if (result) *result = r;
        return false;
    }
    // In mode 9 the period argument plays no part.
    const int p = mode == 9 ? c.c2period : period;
    const QString payDate = payDateOf(p);
    const QList<S> ids = mode == 9 ? QList<S>{S::Allowances} : QList<S>{S::Allowances, S::Deductions, S::MissingTransactions, S::ExtraTransactions};
    for (const S id : ids) {
        QString path, error;
        if (writeTransferFile(id, c.viewyear, p, payDate, &path, &error))
            r.written << path;
        else
            r.failed << QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error;
    }
    for (const QString& f : r.failed) dialogs().error(f);
    if (r.failed.isEmpty()) dialogs().message(fixClosing(caption));
    if (result) *result = r;
    return r.failed.isEmpty();
}

// The files are checked before the question is asked, so nobody has to confirm an import that
// cannot be done. A refusal over bad files returns Failed without a repair run having started.
RepairOutcome importsections(int mode, int period, TransferImport* result)
{
    const Context& c = ctx();
    const QString caption = QString::fromLatin1(fixMode(mode == 10 ? 10 : 8)->run);
    TransferImport r;
    // Missing transactions must come before extra ones: the first section deletes and inserts the
    // period's rows, the second fills columns of those rows. In the other order the delete would
    // wipe what the extra lines had set.
    const QList<S> ids = mode == 10 ? QList<S>{S::Allowances}
                                    : QList<S>{S::MissingTransactions, S::ExtraTransactions, S::Deductions, S::Allowances};
    // Every file read whole and checked before anything is deleted.
    QStringList problems;
    QList<CheckedSection> sections;
    for (const S id : ids) sections.append(checkSection(id, period, problems));
    if (!problems.isEmpty()) {
        // At most 20 problems are shown; with 23 the text ends in "... and 3 more".
        const int shown = qMin<int>(int(problems.size()), 20);
        QStringList text = problems.mid(0, shown);
        if (problems.size() > shown) text << QStringLiteral("... and %1 more").arg(problems.size() - shown);
        dialogs().error(QStringLiteral("The import cannot be done - nothing has been changed:\n") + text.join(QLatin1Char('\n')));
        if (result) *result = r;
        return RepairOutcome::Failed;
    }
    const QString payDate = payDateOf(period);
    // The release number is used when there is one, else the version text, cut to ten characters;
    // it is written to T1VERSION of the updated rows.
    const QString release = (c.releaseno.trimmed().isEmpty() ? c.versiontext.trimmed() : c.releaseno.trimmed()).left(10);
    const RepairOutcome outcome = runRepair(fixQuestion(caption), fixClosing(caption), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const QString comp = c.c2comp;
        int total = 0;
        // Each checked row is counted, because breathe is called also for a row that is then
        // passed over.
        for (const CheckedSection& s : sections) total += int(s.rows.size());
        run.progress().start(total);
        QSet<QString> onFile;
        {
            // The master numbers are loaded once, so the test of each row below is a set lookup
            // and not a query.
            QSqlQuery q = db.exec(QStringLiteral("select m1number from qvmaster where m1comp = ?"), {comp});
            while (q.next()) {
                QString n = q.value(0).toString();   // as stored: blanks in front, none after
                while (n.endsWith(QLatin1Char(' '))) n.chop(1);
                onFile.insert(n);
            }
        }
        for (const CheckedSection& s : sections) {
            const TransferSection& layout = transferSection(s.id);
            const QString table = QString::fromLatin1(layout.table).toLower();
            const QString p = QString::fromLatin1(layout.prefix).toLower();
            // Nothing is deleted for the extra transactions, since they only update; a delete here
            // would take away the rows just inserted from the missing transactions.
            if (s.id != S::ExtraTransactions)
                db.exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + p + QStringLiteral("comp = ? and ") + p +
                            QStringLiteral("year = ? and ") + p + QStringLiteral("period = ?"),
                        {comp, c.viewyear, period});
            const QString shown = QFileInfo(s.file).fileName();
            // Starts empty for each section, so an employee's deduction does not block his
            // allowance of the same sequence.
            QSet<QString> keys;
            RowInserter inserter(db, table);
            for (const TransferRow& row : s.rows) {
                run.progress().breathe(employeeCaption(row.number, QString()));
                if (!onFile.contains(row.number)) {
                    r.passedOver << shown + QStringLiteral(" line ") + QString::number(row.line) + QStringLiteral(": employee ") +
                                        row.number.trimmed() + QStringLiteral(" is not on file");
                    continue;
                }
                QHash<QString, QVariant> v = row.values;
                if (s.id == S::Allowances || s.id == S::Deductions) {
                    // Number and sequence together make the key, so one employee may have several
                    // lines with different sequences. On a repeat the first line stands, and the
                    // later one is dropped without an entry in passedOver.
                    const QString key = row.number + QLatin1Char('|') + v.value(p.toUpper() + QStringLiteral("SEQ")).toString();
                    if (keys.contains(key)) continue;   // a sequence is written once
                    keys.insert(key);
                    const QString P = p.toUpper();
                    v.insert(P + QStringLiteral("COMP"), comp);
                    v.insert(P + QStringLiteral("NUMBER"), row.number);
                    v.insert(P + QStringLiteral("YEAR"), c.viewyear);
                    v.insert(P + QStringLiteral("PERIOD"), period);
                    v.insert(P + QStringLiteral("SEM"), QStringLiteral("1"));
                    v.insert(P + QStringLiteral("ACTYEAR"), c.viewyear);
                    // Code 0 gets the letter N whatever the file held; other codes keep the file's
                    // letter.
                    if (s.id == S::Allowances && v.value(QStringLiteral("Y1ALLOW")).toInt() == 0) v.insert(QStringLiteral("Y1MONEY"), QStringLiteral("N"));
                    inserter.insert(v);
                    ++r.rows;
                } else if (s.id == S::MissingTransactions) {
                    // One transaction row per employee: the first line stands.
                    if (keys.contains(row.number)) continue;
                    keys.insert(row.number);
                    v.insert(QStringLiteral("T1COMP"), comp);
                    v.insert(QStringLiteral("T1NUMBER"), row.number);
                    v.insert(QStringLiteral("T1YEAR"), c.viewyear);
                    v.insert(QStringLiteral("T1PERIOD"), period);
                    // The total is not taken from the file but added up here: 120.50 and 30.00
                    // give 150.50, and a value that is absent counts as 0.
                    v.insert(QStringLiteral("T1MEDAIDTOT"), v.value(QStringLiteral("T1MEDAIDE")).toDouble() + v.value(QStringLiteral("T1MEDAIDDEP")).toDouble());
                    v.insert(QStringLiteral("T1SEM"), QStringLiteral("1"));
                    v.insert(QStringLiteral("T1ACTYEAR"), c.c2taxyear);
                    v.insert(QStringLiteral("T1PAYDATE"), payDate);
                    v.insert(QStringLiteral("T1MONTHEND"), QStringLiteral("Y"));
                    v.insert(QStringLiteral("T1DIVIDEBY"), QStringLiteral("Y"));
                    inserter.insert(v);
                    ++r.rows;
                } else {
                    QStringList sets;
                    QVariantList binds;
                    // Only the columns the file fills are set, so the rest of the row keeps its
                    // values. Names and values are appended in the same pass to stay in step.
                    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
                        sets << it.key() + QStringLiteral(" = ?");
                        binds << it.value();
                    }
                    sets << QStringLiteral("T1VERSION = ?");
                    // The version belongs to the last set item and the four keys to the where
                    // clause, so this order must match the statement below.
                    binds << release << comp << row.number << c.viewyear << period;
                    QSqlQuery u = db.exec(QStringLiteral("update qvtran set ") + sets.join(QStringLiteral(", ")) +
                                              QStringLiteral(" where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                                          binds);
                    // A line whose employee has no transaction row in the period changes nothing
                    // and is not counted; it is no error.
                    r.rows += u.numRowsAffected() > 0 ? 1 : 0;
                }
            }
        }
        // The closing text is replaced only when rows were passed over, so that the user sees
        // which ones.
        if (!r.passedOver.isEmpty())
            run.setClosing(fixClosing(caption) + QStringLiteral("\nPassed over: ") + r.passedOver.join(QStringLiteral("; ")));
    });
    if (result) *result = r;
    return outcome;
}

} // namespace qv
