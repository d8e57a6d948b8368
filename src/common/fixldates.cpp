/*
 * Rewrites the transaction dates of one company in three tables, so that the key column holds the
 * date year first and a second column holds it day first. Every table is first read and converted
 * in memory, where rows that would end on the same key are found. Only when no forbidden clash
 * remains are the company's rows deleted and inserted again, all three tables under one commit.
 * The date conversion works through the shared date fields of ctx() and overwrites them.
 */
#include "common/fixldates.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>

namespace qv {

namespace {

bool isNumber(const QString& s, int* value)
{
    bool ok = false;
    int v = s.trimmed().toInt(&ok);
    if (ok && value) *value = v;
    return ok;
}

// Turns "05/03/2024" into "2024/03/05" and back; a text without exactly three parts is returned
// unchanged.
QString exchangeFirstAndThird(const QString& text)
{
    QStringList p = text.split('/');
    if (p.size() != 3) return text;
    return p[2] + '/' + p[1] + '/' + p[0];
}

// In each layout the second key column is the employee number, and the reading loop relies on that
// for its messages. For leave the fifth is the leave type.
struct TableColumns {
    DateTable kind;
    const char* table;
    const char* compColumn;
    const char* keyDate;        // year-first key column
    const char* dayFirst;       // day-first column
    QStringList key;            // primary key columns
    const char* label;          // for progress and messages
};

// The table is picked by the enumerator's value, so the entries must stand in the order of
// DateTable. They are static, which lets a plan keep a pointer to its layout.
const TableColumns& layoutOf(DateTable t)
{
    static const TableColumns tables[] = {
        {DateTable::MedicalExpenses, "QVMEDEXP", "M5COMP", "M5DATE", "M5DATEFROM",
         {"M5COMP", "M5NUMBER", "M5YEAR", "M5PERIOD", "M5DATE", "M5REFER"}, "Medical Expenses"},
        {DateTable::Leave, "QVLTRAN", "L3COMP", "L3FROM", "L3DATEFROM",
         {"L3COMP", "L3NUMBER", "L3TAXYEAR", "L3PERIOD", "L3LVETYPE", "L3TTYPE", "L3FROM"}, "Leave Transactions"},
        {DateTable::Loans, "QVLNTRAN", "L5COMP", "L5DATE", "L5TRANDATE",
         {"L5COMP", "L5NUMBER", "L5LOANNO", "L5DATE", "L5TYPE"}, "Loan Transactions"},
    };
    return tables[int(t)];
}

struct Row {
    QVariantList values;
};

} // namespace

// Gives both forms of a stored date, and ok only when each has 10 characters. A day-first
// "5/3/2024" becomes "05/03/2024" and then the key "2024/03/05". A text already year first keeps
// its order in the key, so converting a finished row again does not turn it round.
ConvertedDate convertTransactionDate(const QString& text, DateTable table)
{
    ConvertedDate r;
    Context& c = ctx();
    const QString d = text.trimmed();
    if (d.isEmpty()) return r;
    c.datetext = d;
    z11splitdate();
    // Saved now, because datetext is overwritten again below and the branches need either this
    // rebuilt text or the original.
    const QString rebuilt = c.datetext;
    int first = 0;
    if (!isNumber(c.daytext, &first)) return r;
    int second = 0, third = 0;
    if (!isNumber(c.monthtext, &second) || !isNumber(c.yeartext4, &third)) return r;
    // A first part above 1900 cannot be a day, so the text is year first and daytext really holds
    // the year.
    if (first > 1900) {
        r.keyDate = table == DateTable::Leave ? d : rebuilt;
        // z11splitdate has replaced datetext, so the original goes back in. z12dateyrfirst writes
        // the third part first, which brings a year-first date into day-first order.
        c.datetext = d;
        z12dateyrfirst();
        r.dayFirst = c.datetext;
    } else {
        c.datetext = table == DateTable::MedicalExpenses ? rebuilt : d;
        z14zerofilldate();
        r.dayFirst = c.datetext;
        r.keyDate = exchangeFirstAndThird(r.dayFirst);
    }
    // For example, a leave date "2024/3/5" keeps its 8 characters as the key and is refused; the
    // caller then leaves that row's dates alone.
    r.ok = r.keyDate.size() == 10 && r.dayFirst.size() == 10;
    return r;
}

FixDatesResult fixTransactionDates(Tqvdtm& dm, const QString& company, Progress* progress)
{
    FixDatesResult res;
    Database& db = dm.ibquorin;
    // Work on settled data: what the screens posted is committed first.
    db.commit();

    struct Plan {
        const TableColumns* layout;
        const TableMeta* meta;
        std::vector<Row> rows;
    };
    std::vector<Plan> plans;

    for (DateTable t : {DateTable::MedicalExpenses, DateTable::Leave, DateTable::Loans}) {
        const TableColumns& s = layoutOf(t);
        const TableMeta& m = db.meta(QString::fromLatin1(s.table));
        const int keyDateCol = m.find(QString::fromLatin1(s.keyDate));
        const int dayFirstCol = m.find(QString::fromLatin1(s.dayFirst));
        std::vector<int> keyCols;
        for (const QString& k : s.key) keyCols.push_back(m.find(k));
        // Looked up for every table but used only when leave rows are merged.
        const int qtyCol = m.find(QStringLiteral("L3QTY"));
        const int numberCol = keyCols[1];

        QStringList cols;
        for (const auto& col : m.columns) cols << col.name;
        // Columns are read in the order of the table's description, so position i means the same
        // column here, in the row and in the insert. Ordering by the old key decides which of two
        // clashing rows comes first and is kept.
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                                  .arg(cols.join(", "), QString::fromLatin1(s.table), QString::fromLatin1(s.compColumn), s.key.join(", ")),
                              {company});
        if (progress) progress->start(0, QStringLiteral("Reading File %1/3 - %2").arg(int(t) + 1).arg(QString::fromLatin1(s.label)));
        Plan plan{&s, &m, {}};
        std::map<QString, size_t> byKey;  // new key -> position in plan.rows
        while (q.next()) {
            Row r;
            for (int i = 0; i < int(m.columns.size()); ++i) {
                QVariant v = q.value(i);
                if (m.columns[size_t(i)].type == ColumnType::Char && !v.isNull()) v = withoutTrailingBlanks(v.toString());
                r.values << v;
            }
            const QString oldDate = r.values[keyDateCol].toString();
            ConvertedDate cd = convertTransactionDate(oldDate, t);
            if (cd.ok) {
                r.values[keyDateCol] = cd.keyDate;
                r.values[dayFirstCol] = cd.dayFirst;
            } else {
                res.unreadable << QStringLiteral("%1 employee %2 date \"%3\"").arg(QString::fromLatin1(s.label), r.values[numberCol].toString(), oldDate);
            }
            // Built from the row after conversion, also when its date could not be read. The
            // separator keeps neighbouring parts apart: "1" and "23" must not look like "12" and
            // "3".
            QString key;
            for (int k : keyCols) key += r.values[k].toString().trimmed() + QChar(0x1F);
            auto found = byKey.find(key);
            if (found == byKey.end()) {
                // The size before the push is the position the new row is about to take.
                byKey.emplace(key, plan.rows.size());
                plan.rows.push_back(std::move(r));
            } else if (t == DateTable::Leave) {
                Row& kept = plan.rows[found->second];
                long double sum = (long double)kept.values[qtyCol].toDouble() + (long double)r.values[qtyCol].toDouble();
                kept.values[qtyCol] = double(b10cents(sum));
                res.merged << QStringLiteral("Leave employee %1 type %2 from %3: %4 added to the row of the same date")
                                  .arg(r.values[numberCol].toString(), r.values[keyCols[4]].toString(), kept.values[dayFirstCol].toString(),
                                       QString::number(r.values[qtyCol].toDouble(), 'g', 15));
            } else {
                res.collisions << QStringLiteral("%1 employee %2 date \"%3\" falls on the key of another row")
                                      .arg(QString::fromLatin1(s.label), r.values[numberCol].toString(), oldDate);
            }
            if (progress) progress->step();
        }
        plans.push_back(std::move(plan));
    }

    // Checked after all three tables have been read, so the operator sees every clash at once and
    // nothing has been written yet.
    if (!res.collisions.isEmpty()) {
        res.message = QStringLiteral("Nothing was changed: these rows would end with the same key as another row. "
                                     "Please correct them first.\n") +
                      res.collisions.join('\n');
        return res;
    }

    try {
        for (const Plan& p : plans) {
            const TableColumns& s = *p.layout;
            if (progress)
                progress->start(qint64(p.rows.size()),
                                QStringLiteral("Updating File %1/3 - %2").arg(int(s.kind) + 1).arg(QString::fromLatin1(s.label)));
            // The whole company is removed before any row returns, because a converted key could
            // equal the old key of a row not yet converted. The rows exist only in memory until
            // the commit.
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(s.table), QString::fromLatin1(s.compColumn)), {company});
            QStringList cols, marks;
            for (const auto& col : p.meta->columns) {
                cols << col.name;
                marks << QStringLiteral("?");
            }
            QSqlQuery& ins = db.prepared(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QString::fromLatin1(s.table), cols.join(", "), marks.join(", ")));
            for (const Row& r : p.rows) {
                for (int i = 0; i < r.values.size(); ++i) ins.bindValue(i, r.values[i]);
                // The exception leaves both loops for the rollback, so a failure in the third
                // table also restores the first two.
                if (!ins.exec()) throw DbError(QStringLiteral("%1: %2").arg(QString::fromLatin1(s.table), sqlErrorText(ins)));
                if (progress) progress->step();
            }
            if (s.kind == DateTable::MedicalExpenses) res.medicalRows = int(p.rows.size());
            if (s.kind == DateTable::Leave) res.leaveRows = int(p.rows.size());
            if (s.kind == DateTable::Loans) res.loanRows = int(p.rows.size());
        }
        db.commit();
    } catch (const DbError& e) {
        db.rollback();
        res.message = QStringLiteral("The dates could not be changed; nothing was changed: ") + e.message();
        return res;
    }
    if (progress) progress->finish();
    res.ok = true;
    res.message = QStringLiteral("Transaction dates changed: %1 medical expenses, %2 leave and %3 loan transactions.")
                      .arg(res.medicalRows)
                      .arg(res.leaveRows)
                      .arg(res.loanRows);
    // Merged and unreadable rows do not make the run fail; they are listed after the counts so the
    // operator can look at them.
    if (!res.merged.isEmpty()) res.message += QStringLiteral("\nLeave rows added together:\n") + res.merged.join('\n');
    if (!res.unreadable.isEmpty()) res.message += QStringLiteral("\nDates that could not be read (left as they were):\n") + res.unreadable.join('\n');
    return res;
}

} // namespace qv
