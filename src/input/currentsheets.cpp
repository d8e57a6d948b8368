// The current allowances and deductions spreadsheets.
#include "input/currentsheets.h"

#include "common/amounts.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/questrec.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/fbrows.h"
#include "db/filteredselect.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/common/commonqueries.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/sheetlayout.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace qv {

namespace {

const char* const kAllowFields[7] = {"Y10A1AMT", "Y10A1QTY", "Y10A2AMT", "Y10A2QTY", "Y10D1AMT", "Y10D1QTY", "Y10D2AMT"};
const int kFixedAllow[3] = {124, 125, 127};

QString param(const char* prefix, int i) { return QStringLiteral("P7%1%2").arg(QLatin1String(prefix)).arg(i); }

} // namespace

bool excelAllowanceCode(int code) { return (code >= 1 && code <= 91) || code == 93 || code == 121 || code == 122 || code == 123; }
bool excelDeductionCode(int code) { return code >= 1 && code <= 80; }

ExcelCodes readExcelCodes()
{
    ExcelCodes codes;
    QStringList cols;
    for (int i = 1; i <= 7; ++i) cols << param("ALL", i);
    for (int i = 1; i <= 7; ++i) cols << param("DED", i);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from QVPARAM where P7COMP = ?"),
                                     {ctx().c2comp});
    if (q.next())
        for (int i = 0; i < 7; ++i) {
            codes.allow[size_t(i)] = q.value(i).toInt();
            codes.dedn[size_t(i)] = q.value(7 + i).toInt();
        }
    return codes;
}

void saveExcelCodes(const ExcelCodes& codes)
{
    QStringList set;
    QVariantList binds;
    for (int i = 0; i < 7; ++i) {
        set << param("ALL", i + 1) + QStringLiteral(" = ?");
        binds << codes.allow[size_t(i)];
    }
    for (int i = 0; i < 7; ++i) {
        set << param("DED", i + 1) + QStringLiteral(" = ?");
        binds << codes.dedn[size_t(i)];
    }
    binds << ctx().c2comp;
    RunTransaction run;
    dm().ibquorin.exec(QStringLiteral("update QVPARAM set ") + set.join(QStringLiteral(", ")) + QStringLiteral(" where P7COMP = ?"), binds);
    run.commit();
}

QString currentSheetName(const QString& kind)
{
    h44filedate();
    return ctx().c2comp.trimmed() + kind + QLatin1Char(' ') + vars().filedate + QStringLiteral(".csv");
}

namespace {

struct Gathered {
    QString number, ppt, name, first;
    QString cost, grade, idno;   // QVMASTER's, for the files
    bool hasCost = false;        // M1COST not null
    double rate = 0;
    std::array<double, 10> allow{};
    std::array<double, 7> dedn{};
    double ot1hrs = 0, ot1amt = 0, ot2hrs = 0, ot2amt = 0;
};

int slotOf(const int* codes, int count, int code)
{
    if (code == 0) return -1;
    for (int i = 0; i < count; ++i)
        if (codes[i] == code) return i;
    return -1;
}

QString currentFilter()
{
    Context& c = ctx();
    const QString scope = c.staffscope, absent = c.absentmode;
    c.absentmode = QStringLiteral("N");
    e28filtercurrentmaster();
    c.staffscope = scope;
    c.absentmode = absent;
    Table& t = dm().qvmastertbl;
    const QString filter = t.filtered() ? t.filter() : QString();
    applyFilter(&t, QString());
    return filter;
}

// The employee number in the first column of a line, as its first five characters: the text
// itself when those are plain ASCII (no decoding of the padded column), else decoded.
QString numberOf(const FbRows& r)
{
    const QByteArrayView b = r.bytes(0);
    if (b.size() >= 5) {
        bool ascii = true;
        for (qsizetype i = 0; i < 5; ++i) ascii = ascii && uchar(b[i]) < 0x80;
        if (ascii) return QString::fromLatin1(b.first(5));
    }
    return r.toString(0).left(5);
}

std::vector<Gathered> gather(const ExcelCodes& codes, Progress* progress)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    int allow[10], dedn[7];
    for (int i = 0; i < 7; ++i) {
        allow[i] = codes.allow[size_t(i)];
        dedn[i] = codes.dedn[size_t(i)];
    }
    for (int i = 0; i < 3; ++i) allow[7 + i] = kFixedAllow[i];
    int ot1 = c.q1otime1, ot2 = c.q1otime2;
    if (ot1 == 0 && ot2 == 0) {
        ot1 = 1;
        ot2 = 2;
    }
    std::vector<Gathered> out;
    QHash<QString, size_t> at;
    QSqlQuery m = selectFiltered(db, QStringLiteral("QVMASTER"), QStringLiteral("M1NUMBER, M1PPT, M1NAME, M1FIRST, M1COST, M1GRADE, M1IDNO, M1RATE"),
                                 QStringLiteral("M1COMP = ? and M1NUMBER <> '99999'"), {c.c2comp}, currentFilter(), QStringLiteral("M1NUMBER"));
    FbRows mr(m);
    while (mr.next()) {
        Gathered g;
        g.number = mr.toString(0).left(5);
        g.ppt = mr.toString(1).left(3);
        g.name = mr.toString(2).trimmed().left(25);
        g.first = mr.toString(3).trimmed().left(20);
        g.cost = mr.toString(4);
        g.hasCost = !mr.isNull(4);
        g.grade = mr.toString(5);
        g.idno = mr.toString(6);
        g.rate = mr.toDouble(7);
        at.insert(g.number, out.size());
        out.push_back(std::move(g));
    }
    if (mr.failed()) throw DbError(mr.errorText());
    if (progress) progress->start(qint64(out.size()), QStringLiteral("Please wait whilst the amounts are being accumulated"));
    // The lines are read as the engine finds them and summed here in sequence order per employee
    // (the sequence is part of each table's key), not sorted by the engine.
    struct Line {
        size_t at;
        int seq, code;
        double qty, amt;
    };
    auto bySeq = [](const Line& a, const Line& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; };
    std::vector<Line> lines;
    lines.reserve(out.size() * 4);
    QSqlQuery e = db.exec(QStringLiteral("select E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = ?"), {c.c2comp});
    FbRows er(e);
    while (er.next()) {
        const auto it = at.constFind(numberOf(er));
        if (it != at.constEnd()) lines.push_back({*it, er.toInt(1), er.toInt(2), er.toDouble(3), er.toDouble(4)});
    }
    if (er.failed()) throw DbError(er.errorText());
    std::sort(lines.begin(), lines.end(), bySeq);
    for (const Line& line : lines) {
        Gathered& g = out[line.at];
        const int slot = slotOf(allow, 10, line.code);
        if (slot >= 0) g.allow[size_t(slot)] += line.amt;
        if (line.qty != 0 && line.code == ot1) {
            g.ot1amt += line.amt;
            g.ot1hrs += line.qty;
        } else if (line.qty != 0 && line.code == ot2) {
            g.ot2amt += line.amt;
            g.ot2hrs += line.qty;
        }
    }
    lines.clear();
    QSqlQuery l = db.exec(QStringLiteral("select L1NUMBER, L1SEQ, L1DEDN, L1AMT from QVLESS where L1COMP = ?"), {c.c2comp});
    FbRows lr(l);
    while (lr.next()) {
        const auto it = at.constFind(numberOf(lr));
        if (it != at.constEnd()) lines.push_back({*it, lr.toInt(1), lr.toInt(2), 0, lr.toDouble(3)});
    }
    if (lr.failed()) throw DbError(lr.errorText());
    std::sort(lines.begin(), lines.end(), bySeq);
    for (const Line& line : lines) {
        const int slot = slotOf(dedn, 7, line.code);
        if (slot >= 0) out[line.at].dedn[size_t(slot)] += line.amt;
    }
    for (Gathered& g : out) {
        for (double& v : g.allow) v = double(b10cents(v));
        for (double& v : g.dedn) v = double(b10cents(v));
        g.ot1amt = double(b10cents(g.ot1amt));
        g.ot2amt = double(b10cents(g.ot2amt));
    }
    return out;
}

// Binds and runs a prepared statement; a failure throws.
void run(QSqlQuery& q, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) throw DbError(q.lastError().text() + QLatin1Char('\n') + q.lastQuery());
}

// A stored key: pay point and number as compared by the engine (trailing blanks do not count).
QString keyOf(const QString& ppt, const QString& number) { return withoutTrailingBlanks(ppt) + QLatin1Char('|') + withoutTrailingBlanks(number); }

// The pay-master columns the run writes, as stored (P6TOTAL1 and P6TOTAL2 are single precision).
struct PmasterRow {
    QString name, first, mark;
    float total1 = 0, total2 = 0;
    double btotal1 = 0, btotal2 = 0;
    bool operator==(const PmasterRow&) const = default;
};

PmasterRow pmasterOf(const Gathered& g)
{
    return {withoutTrailingBlanks(g.name), g.first, QStringLiteral("Y"), float(g.ot1hrs), float(g.ot2hrs), g.ot1amt, g.ot2amt};
}

// The QVYTDTOTALS columns, in stored order; the run fills the seven slot columns, Y10PPT and, for
// the allowance row, Y10AMT1 .. Y10AMT3. Every other column of its rows stays empty (null).
QStringList ytdColumns(Database& db)
{
    QStringList cols;
    for (const ColumnMeta& m : db.meta(QStringLiteral("QVYTDTOTALS")).columns) cols << m.name;
    return cols;
}

// What the run writes in each column of ytdColumns(): the key, the pay point, an allowance slot
// (Y10AMT1 .. Y10AMT3 the fixed slots 8 to 10, allowance row only), a slot of kAllowFields, or
// nothing (null). Worked out once per run from the column names.
enum YtdRole { kYtdNone = -1, kYtdComp = -2, kYtdNumber = -3, kYtdSeq = -4, kYtdPpt = -5, kYtdFixed = 100 };

std::vector<int> ytdRoles(const QStringList& cols)
{
    std::vector<int> roles;
    roles.reserve(size_t(cols.size()));
    for (const QString& col : cols) {
        int role = kYtdNone;
        if (col == QLatin1String("Y10COMP")) role = kYtdComp;
        else if (col == QLatin1String("Y10NUMBER")) role = kYtdNumber;
        else if (col == QLatin1String("Y10SEQ")) role = kYtdSeq;
        else if (col == QLatin1String("Y10PPT")) role = kYtdPpt;
        else if (col == QLatin1String("Y10AMT1") || col == QLatin1String("Y10AMT2") || col == QLatin1String("Y10AMT3"))
            role = kYtdFixed + (col.back().unicode() - '1');
        else
            for (int i = 0; i < 7; ++i)
                if (col == QLatin1String(kAllowFields[i])) role = i;
        roles.push_back(role);
    }
    return roles;
}

// The row the run wants for an employee and sequence (1 allowances, 2 deductions), column by
// column as ytdColumns() lists them (their roles from ytdRoles()).
QVariantList ytdRowOf(const std::vector<int>& roles, const Gathered& g, int seq, const QString& comp)
{
    QVariantList row;
    row.reserve(qsizetype(roles.size()));
    for (const int role : roles) {
        switch (role) {
        case kYtdComp: row << comp; break;
        case kYtdNumber: row << g.number; break;
        case kYtdSeq: row << seq; break;
        case kYtdPpt: row << g.ppt; break;
        case kYtdNone: row << QVariant(); break;
        default:
            if (role >= kYtdFixed) row << (seq == 1 ? QVariant(g.allow[size_t(7 + role - kYtdFixed)]) : QVariant());
            else row << (seq == 1 ? g.allow[size_t(role)] : g.dedn[size_t(role)]);
            break;
        }
    }
    return row;
}

// A stored QVYTDTOTALS row of the company as far as the run compares it with the row it wants:
// its number and sequence as stored, its pay point, the ten slot columns (kAllowFields, then
// Y10AMT1 .. Y10AMT3) and whether every other column is empty (null).
struct StoredYtd {
    QString number, ppt;
    int seq = 0;
    bool pptNull = true, othersNull = true;
    std::array<double, 10> amt{};
    std::array<bool, 10> amtNull{};
};

QString ytdSlotColumn(int i) { return i < 7 ? QLatin1String(kAllowFields[i]) : QStringLiteral("Y10AMT%1").arg(i - 6); }

// The company's work rows keyed "number|sequence" (number without trailing blanks). The columns
// the run does not write are tested for null by the engine rather than fetched one by one.
QHash<QString, StoredYtd> storedYtdRows(Database& db, const QStringList& cols)
{
    QStringList slotCols, others;
    for (int i = 0; i < 10; ++i) slotCols << ytdSlotColumn(i);
    for (const QString& col : cols)
        if (!slotCols.contains(col) && col != QLatin1String("Y10COMP") && col != QLatin1String("Y10NUMBER") && col != QLatin1String("Y10SEQ")
            && col != QLatin1String("Y10PPT"))
            others << col + QStringLiteral(" is null");
    const QString othersNull = others.isEmpty() ? QStringLiteral("1") : QStringLiteral("case when ") + others.join(QStringLiteral(" and ")) + QStringLiteral(" then 1 else 0 end");
    QHash<QString, StoredYtd> rows;
    QSqlQuery q = db.exec(QStringLiteral("select Y10NUMBER, Y10SEQ, Y10PPT, ") + slotCols.join(QStringLiteral(", ")) + QStringLiteral(", ") + othersNull
                              + QStringLiteral(" from QVYTDTOTALS where Y10COMP = ?"),
                          {ctx().c2comp});
    FbRows f(q);
    while (f.next()) {
        StoredYtd r;
        r.number = f.toString(0);
        r.seq = f.toInt(1);
        r.pptNull = f.isNull(2);
        r.ppt = withoutTrailingBlanks(f.toString(2));
        for (int i = 0; i < 10; ++i) {
            r.amtNull[size_t(i)] = f.isNull(3 + i);
            r.amt[size_t(i)] = f.toDouble(3 + i);
        }
        r.othersNull = f.toInt(13) == 1;
        rows.insert(withoutTrailingBlanks(r.number) + QLatin1Char('|') + QString::number(r.seq), r);
    }
    if (f.failed()) throw DbError(f.errorText());
    return rows;
}

// True when a stored work row is the one the run would write for the employee and sequence
// (1 allowances: the ten allowance slots; 2 deductions: the seven deduction slots, Y10AMT1 ..
// Y10AMT3 empty); texts compared without trailing blanks.
bool sameYtdRow(const StoredYtd& stored, const Gathered& g, int seq)
{
    if (!stored.othersNull || stored.pptNull || stored.ppt != withoutTrailingBlanks(g.ppt)) return false;
    for (size_t i = 0; i < 10; ++i) {
        const bool wantedNull = seq != 1 && i >= 7;
        if (stored.amtNull[i] != wantedNull) return false;
        if (!wantedNull && stored.amt[i] != (seq == 1 ? g.allow[i] : g.dedn[i])) return false;
    }
    return true;
}

// True when the keys of the rows the run writes compare as written (the default binary collation),
// so that rows can be matched to employees here; a database with another collation on them is
// written the plain way.
bool keysCompareExactly(Database& db)
{
    return db.exactTextColumn(QStringLiteral("QVPMASTER"), QStringLiteral("P5PPT")) && db.exactTextColumn(QStringLiteral("QVPMASTER"), QStringLiteral("P5NUMBER"))
           && db.exactTextColumn(QStringLiteral("QVYTDTOTALS"), QStringLiteral("Y10NUMBER"));
}

// The plain way: every mark cleared, the work rows emptied, each employee's rows written.
void storeAfresh(const std::vector<Gathered>& staff, Progress* progress)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    n490resetfmedaid();
    db.exec(QStringLiteral("delete from QVYTDTOTALS where Y10COMP = ?"), {c.c2comp});
    const QStringList cols = ytdColumns(db);
    const std::vector<int> roles = ytdRoles(cols);
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    QSqlQuery& pmaster = db.prepared(QStringLiteral("update or insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5FMEDAID, "
                                                    "P6TOTAL1, P6BTOTAL1, P6TOTAL2, P6BTOTAL2) values (?, ?, ?, ?, ?, 'Y', ?, ?, ?, ?) "
                                                    "matching (P5COMP, P5PPT, P5NUMBER)"));
    QSqlQuery& ytdRow = db.prepared(QStringLiteral("insert into QVYTDTOTALS (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                                    + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const Gathered& g : staff) {
        if (progress) progress->step();
        run(pmaster, {c.c2comp, g.ppt, g.number, g.name, g.first, g.ot1hrs, g.ot1amt, g.ot2hrs, g.ot2amt});
        for (int seq : {1, 2}) run(ytdRow, ytdRowOf(roles, g, seq, c.c2comp));
    }
}

// The statement that writes an employee's rows for the run, one statement for the employee:
// bound the company, pay point, number, surname, first names and the four overtime figures of the
// pay-master row and whether to write it (1 or 0); then for each of his two QVYTDTOTALS rows
// whether to write it (0 no, 1 insert, 2 delete the stored row and insert) and its slots
// (allowance slots 1 to 10, deduction slots 1 to 7).
//
// A pay-master row not there yet is inserted with the run's columns. A stored one is written
// afresh, whole: every column the run does not set is carried over as stored, inside the engine,
// and the row is deleted and inserted again rather than updated; a changed work row likewise.
// Such a row grows when the run first fills its columns and is then kept in pieces on two pages,
// and so is a row updated while its earlier version still takes the room on its page; each
// update of such a row ties its pages to each other and, with forced writes, costs a page written
// on its own. A row inserted again is stored whole, with room on its page for the next version.
// The stored row is read by the block's cursor and the new one inserted from the cursor's fields,
// which keep the row as read after the row itself is deleted (by its key, not "where current of",
// which would empty them): no variable is declared and filled for each carried column.
// (The block's variables are written ": name", a colon and a blank, which the query layer does
// not take for named placeholders.)
QString employeeWriteSql(Database& db)
{
    const QStringList set{QStringLiteral("P5NAME"), QStringLiteral("P5FIRSTNAME"), QStringLiteral("P5FMEDAID"), QStringLiteral("P6TOTAL1"),
                          QStringLiteral("P6BTOTAL1"), QStringLiteral("P6TOTAL2"), QStringLiteral("P6BTOTAL2")};
    const QStringList key{QStringLiteral("P5COMP"), QStringLiteral("P5PPT"), QStringLiteral("P5NUMBER")};
    QStringList kept;   // the pay-master's other columns, carried over
    for (const ColumnMeta& m : db.meta(QStringLiteral("QVPMASTER")).columns)
        if (!set.contains(m.name) && !key.contains(m.name)) kept << m.name;
    QString params = QStringLiteral("k1 type of column QVPMASTER.P5COMP = ?, k2 type of column QVPMASTER.P5PPT = ?, "
                                    "k3 type of column QVPMASTER.P5NUMBER = ?, s1 type of column QVPMASTER.P5NAME = ?, "
                                    "s2 type of column QVPMASTER.P5FIRSTNAME = ?, s3 type of column QVPMASTER.P6TOTAL1 = ?, "
                                    "s4 type of column QVPMASTER.P6BTOTAL1 = ?, s5 type of column QVPMASTER.P6TOTAL2 = ?, "
                                    "s6 type of column QVPMASTER.P6BTOTAL2 = ?, pm smallint = ?, aop smallint = ?");
    QStringList allowCols, allowVars, dednCols, dednVars;
    for (int i = 0; i < 10; ++i) {
        const QString col = ytdSlotColumn(i);
        params += QStringLiteral(", a%1 type of column QVYTDTOTALS.%2 = ?").arg(i).arg(col);
        allowCols << col;
        allowVars << QStringLiteral(": a%1").arg(i);
    }
    params += QStringLiteral(", dop smallint = ?");
    for (int i = 0; i < 7; ++i) {
        params += QStringLiteral(", d%1 type of column QVYTDTOTALS.%2 = ?").arg(i).arg(QLatin1String(kAllowFields[i]));
        dednCols << QLatin1String(kAllowFields[i]);
        dednVars << QStringLiteral(": d%1").arg(i);
    }
    QString sql = QStringLiteral("execute block (") + params + QStringLiteral(") as declare found smallint = 0; ");
    QStringList cursorCols;   // the carried columns as the cursor's fields
    for (const QString& col : kept) cursorCols << QStringLiteral("c.") + col;
    const QString where = QStringLiteral(" where P5COMP = : k1 and P5PPT = : k2 and P5NUMBER = : k3");
    const QString setCols = QStringLiteral("P5NAME, P5FIRSTNAME, P5FMEDAID, P6TOTAL1, P6BTOTAL1, P6TOTAL2, P6BTOTAL2");
    const QString setVals = QStringLiteral(": s1, : s2, 'Y', : s3, : s4, : s5, : s6");
    const QString keptCols = kept.isEmpty() ? QString() : QStringLiteral(", ") + kept.join(QStringLiteral(", "));
    const QString keptVals = cursorCols.isEmpty() ? QString() : QStringLiteral(", ") + cursorCols.join(QStringLiteral(", "));
    sql += QStringLiteral("begin if (pm = 1) then begin for select P5COMP, P5PPT, P5NUMBER") + keptCols + QStringLiteral(" from QVPMASTER") + where
           + QStringLiteral(" as cursor c do begin delete from QVPMASTER") + where + QStringLiteral("; ");
    sql += QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, ") + setCols + keptCols
           + QStringLiteral(") values (c.P5COMP, c.P5PPT, c.P5NUMBER, ") + setVals + keptVals + QStringLiteral("); found = 1; end ");
    sql += QStringLiteral("if (found = 0) then insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, ") + setCols
           + QStringLiteral(") values (: k1, : k2, : k3, ") + setVals + QStringLiteral("); end ");
    auto work = [](const char* op, int seq, const QStringList& cols, const QStringList& vals) {
        return QStringLiteral("if (: %1 = 2) then delete from QVYTDTOTALS where Y10COMP = : k1 and Y10NUMBER = : k3 and Y10SEQ = %2; "
                              "if (: %1 > 0) then insert into QVYTDTOTALS (Y10COMP, Y10NUMBER, Y10SEQ, Y10PPT, %3) values (: k1, : k3, %2, : k2, %4); ")
            .arg(QLatin1String(op))
            .arg(seq)
            .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    };
    sql += work("aop", 1, allowCols, allowVars) + work("dop", 2, dednCols, dednVars) + QStringLiteral("end");
    return sql;
}

// The work rows, in the run's transaction. The end state is that of clearing every mark and the
// company's QVYTDTOTALS rows and writing each employee's rows afresh, but each stored row is
// written at most once and only when it changes (a pay-master row the run marks again is not
// first unmarked; the QVYTDTOTALS rows are emptied in one statement when most of them change),
// and an employee's rows go to the server in one statement (employeeWriteSql()).
void store(const std::vector<Gathered>& staff, Progress* progress)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    if (!keysCompareExactly(db)) {
        storeAfresh(staff, progress);
        return;
    }
    QHash<QString, PmasterRow> pmasters;
    QHash<QString, std::pair<QString, QString>> marked;   // key -> stored pay point, number
    {
        QSqlQuery q = db.exec(QStringLiteral("select P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5FMEDAID, P6TOTAL1, P6TOTAL2, P6BTOTAL1, P6BTOTAL2 "
                                             "from QVPMASTER where P5COMP = ?"),
                              {c.c2comp});
        FbRows f(q);
        while (f.next()) {
            const QString ppt = f.toString(0), number = f.toString(1);
            const QString key = keyOf(ppt, number);
            const QString mark = f.isNull(4) ? QString() : f.toString(4);
            if (mark != QLatin1String("N")) marked.insert(key, {ppt, number});
            // Only a row whose every written column is set can be left as it is.
            bool complete = true;
            for (int i = 2; i < 9; ++i) complete = complete && !f.isNull(i);
            if (complete)
                pmasters.insert(key, {withoutTrailingBlanks(f.toString(2)), f.toString(3), withoutTrailingBlanks(mark), float(f.toDouble(5)), float(f.toDouble(6)), f.toDouble(7),
                                      f.toDouble(8)});
        }
        if (f.failed()) throw DbError(f.errorText());
    }
    QHash<QString, StoredYtd> ytd = storedYtdRows(db, ytdColumns(db));   // number|seq -> the stored row

    QSqlQuery& unmark = db.prepared(QStringLiteral("update QVPMASTER set P5FMEDAID = 'N' where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"));
    QSqlQuery& write = db.prepared(employeeWriteSql(db));
    QSqlQuery& ytdGone = db.prepared(QStringLiteral("delete from QVYTDTOTALS where Y10COMP = ? and Y10NUMBER = ? and Y10SEQ = ?"));

    // Earlier marks of rows this run does not mark again (leavers among them) go first.
    QSet<QString> runKeys;
    for (const Gathered& g : staff) runKeys.insert(keyOf(g.ppt, g.number));
    for (auto it = marked.cbegin(); it != marked.cend(); ++it)
        if (!runKeys.contains(it.key())) run(unmark, {c.c2comp, it->first, it->second});

    // What each employee's rows need: the pay-master row written or not; per work row 0 as stored,
    // 1 new, 2 changed.
    struct Ops {
        bool pm = false;
        int op[2] = {};
    };
    std::vector<Ops> ops(staff.size());
    qsizetype kept = 0;
    for (size_t i = 0; i < staff.size(); ++i) {
        const Gathered& g = staff[i];
        const auto found = pmasters.constFind(keyOf(g.ppt, g.number));
        ops[i].pm = found == pmasters.constEnd() || !(*found == pmasterOf(g));
        for (int seq : {1, 2}) {
            const auto stored = ytd.constFind(withoutTrailingBlanks(g.number) + QLatin1Char('|') + QString::number(seq));
            const int op = stored == ytd.constEnd() ? 1 : sameYtdRow(*stored, g, seq) ? 0 : 2;
            ops[i].op[seq - 1] = op;
            if (op == 0) ++kept;
            if (stored != ytd.constEnd()) ytd.erase(stored);
        }
    }
    // When fewer of the company's work rows stay as stored than go (changed, or no longer wanted),
    // they are all deleted in one statement and every employee's rows inserted afresh, rather
    // than each changed row deleted on its own.
    qsizetype going = ytd.size();
    for (const Ops& o : ops) going += (o.op[0] == 2) + (o.op[1] == 2);
    const bool afresh = going > kept;
    if (afresh) {
        db.exec(QStringLiteral("delete from QVYTDTOTALS where Y10COMP = ?"), {c.c2comp});
        for (Ops& o : ops)
            for (int& op : o.op) op = 1;
        ytd.clear();
    }

    for (size_t i = 0; i < staff.size(); ++i) {
        if (progress) progress->step();
        const Gathered& g = staff[i];
        const Ops& o = ops[i];
        if (!o.pm && o.op[0] == 0 && o.op[1] == 0) continue;
        QVariantList binds{c.c2comp, g.ppt, g.number, g.name, g.first, g.ot1hrs, g.ot1amt, g.ot2hrs, g.ot2amt, o.pm ? 1 : 0, o.op[0]};
        for (double v : g.allow) binds << v;
        binds << o.op[1];
        for (double v : g.dedn) binds << v;
        run(write, binds);
    }
    // The company's other work rows (employees no longer listed, other sequences) go.
    for (const StoredYtd& row : std::as_const(ytd)) run(ytdGone, {c.c2comp, row.number, row.seq});
}

QString describe(const char* table, int code, const QString& none)
{
    if (code == 0) return none;
    const QString sql = QLatin1String(table) == QLatin1String("QVALLOW") ? QStringLiteral("select A1DESC from QVALLOW where A1COMP = ? and A1ALLOW = ?")
                                                                         : QStringLiteral("select D1DESC from QVDEDN where D1COMP = ? and D1DEDN = ?");
    const QVariant v = dm().ibquorin.scalar(sql, {ctx().c2comp, code});
    return v.isValid() ? v.toString().trimmed() : QString();
}

// The rows marked for the run, pay point by pay point, employees by number, with the fields the
// layouts name (lower case column names).
QStringList rowFields()
{
    QStringList fields{"p5number", "p5name", "m1ppt", "p1desc", "m1cost", "c1desc", "m1grade", "m1idno", "m1rate", "m3salary", "m3earnings",
                       "m3gross", "m3dedns", "m3odedns", "m3paye", "m3nssae", "m3pensione", "m3net", "p6total1", "p6btotal1", "p6total2",
                       "p6btotal2", "m3nstsal", "m3nstallow", "m3nstgr", "m3nstpaye", "m3nstdedns", "m3nstnet"};
    for (int i = 0; i < 7; ++i) fields << QStringLiteral("a%1").arg(i + 1);
    for (int i = 0; i < 3; ++i) fields << QStringLiteral("a%1").arg(i + 8);
    for (int i = 0; i < 7; ++i) fields << QStringLiteral("d%1").arg(i + 1);
    return fields;
}

// The rows of the files: the first eight fields texts, every later one a figure, held as the
// sheets print it (formatted once for the three files, which print the columns as they stand);
// beside them each figure's sum over the rows in their order (the US$ file's totals line).
struct SheetRows {
    static constexpr qsizetype kFirstFigure = 8;
    rep::MemoryRows rows{rowFields()};
    std::vector<long double> sums = std::vector<long double>(size_t(rowFields().size()));

    void append(QVariantList row)
    {
        for (qsizetype i = kFirstFigure; i < row.size(); ++i) {
            const double v = row[i].toDouble();
            sums[size_t(i)] += v;
            row[i] = plainAmount(v);
        }
        rows.append(std::move(row));
    }
};

SheetRows markedRows()
{
    const QStringList fields = rowFields();
    QStringList select;
    for (int i = 0; i < 28; ++i) select << fields[i].toUpper();
    for (const char* f : kAllowFields) select << QStringLiteral("A.") + QLatin1String(f);
    select << QStringLiteral("A.Y10AMT1") << QStringLiteral("A.Y10AMT2") << QStringLiteral("A.Y10AMT3");
    for (const char* f : kAllowFields) select << QStringLiteral("D.") + QLatin1String(f);
    SheetRows rows;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select ") + select.join(QStringLiteral(", "))
            + QStringLiteral(" from QVPMASTER join QVMASTER on M1COMP = P5COMP and M1NUMBER = P5NUMBER "
                             "left join QVMTD on M3COMP = P5COMP and M3NUMBER = P5NUMBER "
                             "left join QVPPT on P1COMP = P5COMP and P1PPT = P5PPT "
                             "left join QVCOST on C1COMP = M1COMP and C1COST = M1COST "
                             "left join QVYTDTOTALS A on A.Y10COMP = P5COMP and A.Y10NUMBER = P5NUMBER and A.Y10SEQ = 1 "
                             "left join QVYTDTOTALS D on D.Y10COMP = P5COMP and D.Y10NUMBER = P5NUMBER and D.Y10SEQ = 2 "
                             "where P5COMP = ? and P5FMEDAID = 'Y' order by P5PPT, P5NUMBER"),
        {ctx().c2comp});
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = q.value(i);
            if (i < 8)
                row << (i == 0 ? v.toString().left(5) : i == 2 ? v.toString().left(3) : v.toString().trimmed());
            else
                row << v.toDouble();
        }
        rows.append(std::move(row));
    }
    return rows;
}

// The same rows as markedRows() without reading back what the run has just written: the rows the
// run marked are exactly its employees, with the figures it wrote (P6TOTAL1 and P6TOTAL2 as their
// single-precision columns hold them), beside their month-to-date figures and the pay-point and
// cost-centre names. Ordered as the engine orders the pay-master key (the padded texts' code
// points). Empty when the tables' keys do not compare as written: markedRows() reads them then.
std::optional<SheetRows> runRows(const std::vector<Gathered>& staff)
{
    Database& db = dm().ibquorin;
    if (!keysCompareExactly(db) || !db.exactTextColumn(QStringLiteral("QVMTD"), QStringLiteral("M3NUMBER"))
        || !db.exactTextColumn(QStringLiteral("QVPPT"), QStringLiteral("P1PPT")) || !db.exactTextColumn(QStringLiteral("QVCOST"), QStringLiteral("C1COST")))
        return std::nullopt;
    const QString& comp = ctx().c2comp;
    QHash<QString, std::array<double, 15>> mtd;
    {
        QSqlQuery q = db.exec(QStringLiteral("select M3NUMBER, M3SALARY, M3EARNINGS, M3GROSS, M3DEDNS, M3ODEDNS, M3PAYE, M3NSSAE, M3PENSIONE, M3NET, "
                                             "M3NSTSAL, M3NSTALLOW, M3NSTGR, M3NSTPAYE, M3NSTDEDNS, M3NSTNET from QVMTD where M3COMP = ?"),
                              {comp});
        FbRows r(q);
        while (r.next()) {
            std::array<double, 15> f{};
            for (int i = 0; i < 15; ++i) f[size_t(i)] = r.toDouble(i + 1);
            mtd.insert(withoutTrailingBlanks(r.toString(0)), f);
        }
        if (r.failed()) throw DbError(r.errorText());
    }
    QHash<QString, QString> ppts, costs;
    for (QSqlQuery q = db.exec(QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ?"), {comp}); q.next();)
        ppts.insert(withoutTrailingBlanks(q.value(0).toString()), q.value(1).toString().trimmed());
    for (QSqlQuery q = db.exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ?"), {comp}); q.next();)
        costs.insert(withoutTrailingBlanks(q.value(0).toString()), q.value(1).toString().trimmed());

    std::vector<std::pair<QByteArray, const Gathered*>> order;
    order.reserve(staff.size());
    for (const Gathered& g : staff) order.emplace_back(g.ppt.toUtf8() + '\0' + g.number.toUtf8(), &g);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    SheetRows rows;
    for (const auto& [key, gp] : order) {
        const Gathered& g = *gp;
        const std::array<double, 15> m = mtd.value(withoutTrailingBlanks(g.number));
        QVariantList row;
        row.reserve(rows.rows.fields().size());
        row << g.number << g.name.trimmed() << g.ppt << ppts.value(withoutTrailingBlanks(g.ppt)) << g.cost.trimmed()
            << (g.hasCost ? costs.value(withoutTrailingBlanks(g.cost)) : QString()) << g.grade.trimmed() << g.idno.trimmed() << g.rate;
        for (int i = 0; i < 9; ++i) row << m[size_t(i)];
        row << double(float(g.ot1hrs)) << g.ot1amt << double(float(g.ot2hrs)) << g.ot2amt;
        for (int i = 9; i < 15; ++i) row << m[size_t(i)];
        for (double v : g.allow) row << v;
        for (double v : g.dedn) row << v;
        rows.append(std::move(row));
    }
    return rows;
}

std::vector<SheetColumn> firstColumns(int count, const QString& idHead, const QString& nssaHead)
{
    const std::vector<SheetColumn> all{
        {"Number", "p5number"},         {"Name", "p5name"},           {"Pay Point", "m1ppt"},        {"Ppt Name", "p1desc"},
        {"Cost Centre", "m1cost"},      {"Cost Descr", "c1desc"},     {"Grade", "m1grade"},          {idHead, "m1idno"},
        {"Rate", "m1rate", true},       {"Salary", "m3salary", true}, {"Earnings", "m3earnings", true}, {"Gross", "m3gross", true},
        {"Std Dedns", "m3dedns", true}, {"Sun Dedns", "m3odedns", true}, {"PAYE", "m3paye", true},   {nssaHead, "m3nssae", true},
        {"Pension", "m3pensione", true}, {"Net Pay", "m3net", true}};
    return {all.begin(), all.begin() + count};
}

// The rows' figures are already the texts the sheet prints: every column prints its field as it is.
bool writeSheet(SheetDesign design, rep::MemoryRows& rows, const QString& path, QString& error)
{
    for (SheetColumn& col : design.columns) col.amount = false;
    rep::LayoutPtr l = sheetLayout(design);
    l->rows = &rows;
    return rep::writeCsv(*l, path, &error);
}

} // namespace

bool runCurrentSheets(const QString& folder, const QString& program, const QString& version, CurrentSheetsRun& out, Progress* progress)
{
    Context& c = ctx();
    out = {};
    const ExcelCodes codes = readExcelCodes();
    std::vector<Gathered> staff;
    try {
        staff = gather(codes, progress);
        RunTransaction run;
        store(staff, progress);
        run.commit();
        out.employees = int(staff.size());
    } catch (const DbError& e) {
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The spreadsheets could not be prepared; nothing was changed: ") + e.message());
        return false;
    }
    out.ran = true;
    if (progress) progress->setCaption(QStringLiteral("We are now creating the Excel Files"));
    std::optional<SheetRows> read;
    try {
        read = runRows(staff);
        if (!read) read = markedRows();
    } catch (const DbError& e) {
        if (progress) progress->finish();
        dialogs().error(QStringLiteral("The spreadsheets could not be written: ") + e.message());
        return false;
    }
    rep::MemoryRows& rows = read->rows;
    const QString idHead = c.idcaption.trimmed().isEmpty() ? QStringLiteral("ID No") : c.idcaption.trimmed();
    const QString nssaHead = c.nssacaption.trimmed().isEmpty() ? QStringLiteral("NSSA") : c.nssacaption.trimmed();
    std::vector<std::pair<QString, SheetDesign>> sheets;
    {
        SheetDesign s;
        s.name = QStringLiteral("QuickRep1");
        s.landscape = true;
        s.headings = {{program, version, c.c2name.trimmed(), QStringLiteral("Pay Date"), c.c2paydate}};
        s.columns = firstColumns(18, idHead, nssaHead);
        s.columns.insert(s.columns.end(), {{"Otime 1 Hrs", "p6total1", true}, {"OT1 Amt", "p6btotal1", true}, {"OT2 Hrs", "p6total2", true},
                                           {"OT2 Amt", "p6btotal2", true}});
        for (int i = 0; i < 7; ++i)
            s.columns.push_back({describe("QVALLOW", codes.allow[size_t(i)], QStringLiteral("No Allow")), QStringLiteral("a%1").arg(i + 1), true});
        for (int i = 0; i < 3; ++i) s.columns.push_back({describe("QVALLOW", kFixedAllow[i], QString()), QStringLiteral("a%1").arg(i + 8), true});
        sheets.emplace_back(QStringLiteral("showall"), s);
    }
    {
        SheetDesign s;
        s.name = QStringLiteral("QuickRep2");
        s.headings = {{program, QStringLiteral("Version"), c.c2name.trimmed(), QStringLiteral("Pay Date"), c.c2paydate}};
        s.columns = firstColumns(18, QStringLiteral("ID No"), QStringLiteral("NSSA"));
        for (int i = 0; i < 7; ++i)
            s.columns.push_back({describe("QVDEDN", codes.dedn[size_t(i)], QStringLiteral("No Dedn")), QStringLiteral("d%1").arg(i + 1), true});
        sheets.emplace_back(QStringLiteral("showded"), s);
    }
    if (c.p7flag122 == QLatin1String("E")) {
        SheetDesign s;
        s.name = QStringLiteral("QuickRep3");
        s.headings = {{program, QStringLiteral("Version"), c.c2name.trimmed(), c.c2paydate, QStringLiteral("Pay Date")}};
        s.columns = firstColumns(15, QStringLiteral("ID No"), QStringLiteral("NSSA"));
        s.columns.insert(s.columns.end(), {{"Std Dedns", "m3dedns", true},      {"Net Pay", "m3net", true},       {"US$ Salary", "m3nstsal", true},
                                           {"US$ Allowances", "m3nstallow", true}, {"US$ Gross", "m3nstgr", true}, {"US$ PAYE", "m3nstpaye", true},
                                           {"US$ Std Dedns", "m3nstdedns", true}, {"US$ Net", "m3nstnet", true}});
        s.lastLine << QStringLiteral("Pay Point Totals");
        for (size_t i = 1; i < s.columns.size(); ++i) {
            const SheetColumn& col = s.columns[i];
            if (!col.amount) {
                s.lastLine << QStringLiteral("-----");
                continue;
            }
            const int at = rows.fieldIndex(col.field);
            s.lastLine << plainAmount(at < 0 ? 0.0 : double(b10cents(read->sums[size_t(at)])));
        }
        sheets.emplace_back(QStringLiteral("showusd"), s);
    }
    QDir().mkpath(folder);
    for (auto& [kind, design] : sheets) {
        const QString path = QDir(folder).filePath(currentSheetName(kind));
        QString error;
        if (!writeSheet(design, rows, path, error)) {
            if (progress) progress->finish();
            dialogs().error(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
            return false;
        }
        out.files << path;
    }
    b422nofdsready();
    if (progress) progress->finish();
    return true;
}

} // namespace qv
