/*
 * Turns one section at a time into the bytes of a comma-separated file and saves it under a name
 * built from company, section, year, pay day and pay points. writeSections drives the work: it
 * asks sectionFileName for the name and sectionBytes for the content, and stops at the first
 * failure. For an employee section, sectionBytes reads the filtered master into memory, runs the
 * query that detailOf chose, groups its rows by employee number and joins the two by that number.
 * The master therefore decides which employees appear and in what order, while the query orders
 * the lines within an employee.
 */
#include "backup/sectionwriter.h"

#include "backup/periodtables.h"
#include "backup/sectionlayouts.h"
#include "common/context.h"
#include "common/text.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace qv::sections {

namespace {

using Row = QHash<QString, QVariant>;   // upper-case field name -> value


// The number is the join key to the detail rows, so it is trimmed in the same way as the keys in
// rowsByEmployee. The master row holds just the M1 fields that the layouts name.
struct Employee {
    QString number;
    Row master;
};

// The employees of the data module's master with the filter in force, in number order.
std::vector<Employee> employees()
{
    std::vector<Employee> out;
    Table& t = dm().qvmastertbl;
    QStringList fields;
    for (int i = 0; i < columnCount(); ++i) {
        // The fields are gathered from the layouts of all sections, not just the one being
        // written, and a field used by several sections is taken once.
        const QString f = QLatin1String(columns()[i].field);
        if (f.startsWith(QLatin1String("M1")) && !fields.contains(f)) fields << f;
    }
    t.ensureOpen();
    // The walk moves the data module's own master table and leaves it at its end, so a caller that
    // needs a current employee has to position it again.
    for (t.first(); !t.eof(); t.next()) {
        Employee e;
        e.number = withoutTrailingBlanks(t.field("m1number").asString());
        for (const QString& f : fields) e.master.insert(f, t.field(f.toLower()).value());
        out.push_back(std::move(e));
        progress().breathe();
    }
    return out;
}

Row rowOf(const QSqlQuery& q)
{
    Row r;
    const QSqlRecord rec = q.record();
    // Upper-case keys let valueOf find a field whatever case the driver reports. Where two columns
    // share a name the later one wins, so an alias listed after "e.*" takes precedence over a
    // stored field of that name.
    for (int i = 0; i < rec.count(); ++i) r.insert(rec.fieldName(i).toUpper(), q.value(i));
    return r;
}

// The section's rows of this company grouped by employee number, in the query's order.
QHash<QString, std::vector<Row>> rowsByEmployee(const QString& sql, const QVariantList& binds, const QString& numberField)
{
    QHash<QString, std::vector<Row>> out;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        Row r = rowOf(q);
        // The key is trimmed to match Employee::number. Appending keeps the query's ORDER BY
        // within each employee, although the hash itself has no order.
        out[withoutTrailingBlanks(r.value(numberField).toString())].push_back(std::move(r));
    }
    return out;
}

QString valueOf(const Column& c, const Row& row)
{
    // A literal column has no database field behind it: the text in its field entry is itself the
    // value on every line.
    if (c.mask == Mask::Literal) return QLatin1String(c.field);
    const QVariant v = row.value(QString::fromLatin1(c.field).toUpper());
    // A field that the row lacks reads as a null variant too. This is how an employee written from
    // the master alone gets empty detail columns instead of an error.
    if (v.isNull()) return {};
    if (c.mask == Mask::Text) return withoutTrailingBlanks(v.toString());
    return formatValue(c.mask, v.toString(), v.toDouble());
}

// Collects the lines of one file. The constructor adds the heading, so even a section without data
// yields one line. The choice is held by reference and must outlive the writer, and cols points
// into the layout table.
struct Writer {
    const WriterChoice& choice;
    QByteArray bytes;
    std::vector<const Column*> cols;

    Writer(const QString& section, const WriterChoice& ch) : choice(ch)
    {
        // A column without a caption is left out of the heading and, because line() walks the same
        // cols, out of the values as well. That keeps each value under its own caption.
        for (int i = 0; i < columnCount(); ++i)
            if (section == QLatin1String(columns()[i].section) && *columns()[i].caption) cols.push_back(&columns()[i]);
        QStringList caps;
        for (const Column* c : cols) caps << periodtables::quoteValue(QLatin1String(c->caption));
        add(caps.join(QLatin1Char(',')));
    }
    void add(const QString& line)
    {
        const auto b = periodtables::toCp1252(line);
        // Throwing gives up the section instead of putting a substitute character into the data.
        if (!b) throw DbError(QStringLiteral("A value holds a character that code page 1252 cannot write: %1").arg(line));
        bytes += *b;
        bytes += "\r\n";
    }
    void line(const Row& row)
    {
        QStringList values;
        values.reserve(int(cols.size()));
        for (const Column* c : cols) values << periodtables::quoteValue(valueOf(*c, row));
        add(values.join(QLatin1Char(',')));
    }
};

Row merged(const Row& master, const Row& detail)
{
    Row r = detail;
    // The master is inserted last, so its value wins where both rows hold a field of the same
    // name.
    for (auto it = master.begin(); it != master.end(); ++it) r.insert(it.key(), it.value());
    return r;
}

// The per-employee sections: the detail query of this company, its employee field and whether an
// employee without rows still gets a line.
struct Detail {
    // An empty sql means that the section is written from the master alone, one line for each
    // employee.
    QString sql;
    QVariantList binds;
    QString numberField;
    // When false, an employee without detail rows is left out of the file.
    bool lineWithoutRows = false;
};

// Chooses the query by section name. The binds must stand in the order of the question marks, so
// each optional condition adds its text and its bind under the same test. A name that matches no
// branch gets an empty Detail and is treated like "master".
Detail detailOf(const QString& s, const WriterChoice& c)
{
    const QString comp = ctx().c2comp;
    Detail d;
    if (s == QLatin1String("master")) return d;
    if (s == QLatin1String("personal")) {
        // The query starts from QVMASTER, so an employee with neither a personal nor a dates
        // record still returns a row. The number comes from the master as XNUMBER because P6NUMBER
        // is null in such a row.
        d.sql = QStringLiteral("SELECT p.*, d.D3BIRTH, d.D3END, d.D3START, m.M1NUMBER AS XNUMBER FROM QVMASTER m "
                               "LEFT JOIN QVPERSONAL p ON p.P6COMP = m.M1COMP AND p.P6NUMBER = m.M1NUMBER "
                               "LEFT JOIN QVDATES d ON d.D3COMP = m.M1COMP AND d.D3NUMBER = m.M1NUMBER WHERE m.M1COMP = ?");
        d.binds = {comp};
        d.numberField = QStringLiteral("XNUMBER");
        d.lineWithoutRows = true;
    } else if (s == QLatin1String("money")) {
        d.sql = QStringLiteral("SELECT * FROM QVMONEY WHERE M2COMP = ?");
        d.binds = {comp};
        d.numberField = QStringLiteral("M2NUMBER");
        d.lineWithoutRows = true;
    } else if (s == QLatin1String("currearn")) {
        // The left join keeps an earning whose code is not in QVALLOW; just its description is
        // then empty. Zero amounts are left out.
        d.sql = QStringLiteral("SELECT e.*, a.A1SHORT AS E2DESC FROM QVEARN e LEFT JOIN QVALLOW a ON a.A1COMP = e.E2COMP AND a.A1ALLOW = e.E2ALLOW "
                               "WHERE e.E2COMP = ? AND e.E2AMT <> 0 ORDER BY e.E2NUMBER, e.E2SEQ");
        d.binds = {comp};
        d.numberField = QStringLiteral("E2NUMBER");
    } else if (s == QLatin1String("currdedn")) {
        d.sql = QStringLiteral("SELECT l.*, x.D1DESC AS L1DESC FROM QVLESS l LEFT JOIN QVDEDN x ON x.D1COMP = l.L1COMP AND x.D1DEDN = l.L1DEDN "
                               "WHERE l.L1COMP = ? AND l.L1AMT <> 0 ORDER BY l.L1NUMBER, l.L1SEQ");
        d.binds = {comp};
        d.numberField = QStringLiteral("L1NUMBER");
    } else if (s == QLatin1String("tran")) {
        d.sql = QStringLiteral("SELECT * FROM QVTRAN WHERE T1COMP = ?") + (c.allYears ? QString() : QStringLiteral(" AND T1ACTYEAR = ?")) +
                QStringLiteral(" ORDER BY T1NUMBER, T1YEAR, T1PERIOD");
        d.binds = {comp};
        if (!c.allYears) d.binds << c.viewyear;
        d.numberField = QStringLiteral("T1NUMBER");
    } else if (s == QLatin1String("ytdallow") || s == QLatin1String("ytddedn")) {
        const bool allow = s == QLatin1String("ytdallow");
        // The two tables differ by field prefix, so the shared clauses are written once with %1.
        // With "Y1" the first becomes "WHERE y.Y1COMP = ? AND y.Y1ACTYEAR = ?", since arg replaces
        // each %1 in the text.
        const QString p = allow ? QStringLiteral("Y1") : QStringLiteral("Y2");
        d.sql = allow ? QStringLiteral("SELECT y.*, a.A1DESC AS Y1DESC FROM QVYTDALLOW y LEFT JOIN QVALLOW a ON a.A1COMP = y.Y1COMP AND a.A1ALLOW = y.Y1ALLOW ")
                      : QStringLiteral("SELECT y.*, x.D1DESC AS Y2DESC FROM QVYTDDEDN y LEFT JOIN QVDEDN x ON x.D1COMP = y.Y2COMP AND x.D1DEDN = y.Y2DEDN ");
        d.sql += QStringLiteral("WHERE y.%1COMP = ? AND y.%1ACTYEAR = ?").arg(p);
        // The year is bound here even when allYears is set; these two sections are limited to the
        // viewed year in any case.
        d.binds = {comp, c.viewyear};
        if (c.specific) {
            d.sql += QStringLiteral(" AND y.%1PERIOD = ?").arg(p);
            d.binds << c.period;
        }
        // Amounts that are zero but for rounding are dropped: 0.005 is left out, 0.02 and -0.02
        // are kept.
        d.sql += QStringLiteral(" AND (y.%1AMT < -0.01 OR y.%1AMT > 0.01) ORDER BY y.%1NUMBER, y.%1YEAR, y.%1PERIOD, y.%1SEQ").arg(p);
        d.numberField = p + QStringLiteral("NUMBER");
    } else if (s == QLatin1String("ytdearn")) {
        d.sql = QStringLiteral("SELECT y.*, a.A1DESC AS Y7DESC FROM QVYTDEARN y LEFT JOIN QVALLOW a ON a.A1COMP = y.Y7COMP AND a.A1ALLOW = y.Y7ALLOW "
                               "WHERE y.Y7COMP = ?") +
                (c.allYears ? QString() : QStringLiteral(" AND y.Y7YEAR = ?")) + QStringLiteral(" ORDER BY y.Y7NUMBER, y.Y7YEAR, y.Y7ALLOW");
        d.binds = {comp};
        // The year compared here is actyear against Y7YEAR, whereas the transaction sections
        // compare viewyear with their ACTYEAR field. The two are not interchangeable.
        if (!c.allYears) d.binds << c.actyear;
        d.numberField = QStringLiteral("Y7NUMBER");
    } else if (s == QLatin1String("ytdless")) {
        d.sql = QStringLiteral("SELECT y.*, x.D1DESC AS Y8DESC FROM QVYTDLESS y LEFT JOIN QVDEDN x ON x.D1COMP = y.Y8COMP AND x.D1DEDN = y.Y8DEDN "
                               "WHERE y.Y8COMP = ?") +
                (c.allYears ? QString() : QStringLiteral(" AND y.Y8YEAR = ?")) + QStringLiteral(" ORDER BY y.Y8NUMBER, y.Y8YEAR, y.Y8DEDN");
        d.binds = {comp};
        if (!c.allYears) d.binds << c.actyear;
        d.numberField = QStringLiteral("Y8NUMBER");
    } else if (s == QLatin1String("ytdmoney")) {
        d.sql = QStringLiteral("SELECT * FROM QVYTDMONEY WHERE Y3COMP = ?") + (c.allYears ? QString() : QStringLiteral(" AND Y3YEAR = ?")) +
                QStringLiteral(" ORDER BY Y3NUMBER, Y3YEAR");
        d.binds = {comp};
        if (!c.allYears) d.binds << c.actyear;
        d.numberField = QStringLiteral("Y3NUMBER");
        d.lineWithoutRows = true;
    } else if (s == QLatin1String("currloan")) {
        d.sql = QStringLiteral("SELECT * FROM QVLOAN WHERE L6COMP = ? ORDER BY L6NUMBER, L6LOANNO");
        d.binds = {comp};
        d.numberField = QStringLiteral("L6NUMBER");
    } else if (s == QLatin1String("currlntran")) {
        d.sql = QStringLiteral("SELECT * FROM QVLNTRAN WHERE L5COMP = ? ORDER BY L5NUMBER, L5LOANNO, L5DATE, L5TYPE");
        d.binds = {comp};
        d.numberField = QStringLiteral("L5NUMBER");
    } else if (s == QLatin1String("medexp")) {
        d.sql = QStringLiteral("SELECT e.*, a.M4NAME AS M5MDESC FROM QVMEDEXP e LEFT JOIN QVMEDAID a ON a.M4COMP = e.M5COMP AND a.M4MEDAID = e.M5MEDAID "
                               "WHERE e.M5COMP = ?") +
                (c.allYears ? QString() : QStringLiteral(" AND e.M5ACTYEAR = ?")) + QStringLiteral(" ORDER BY e.M5NUMBER, e.M5YEAR, e.M5PERIOD, e.M5DATE");
        d.binds = {comp};
        if (!c.allYears) d.binds << c.viewyear;
        d.numberField = QStringLiteral("M5NUMBER");
    } else if (s == QLatin1String("currltran")) {
        d.sql = QStringLiteral("SELECT * FROM QVLTRAN WHERE L3COMP = ?") + (c.allYears ? QString() : QStringLiteral(" AND L3ACTYEAR = ?")) +
                QStringLiteral(" ORDER BY L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM");
        d.binds = {comp};
        if (!c.allYears) d.binds << c.viewyear;
        d.numberField = QStringLiteral("L3NUMBER");
    } else if (s == QLatin1String("tranlve")) {
        // Takes the transactions that carry an amount in T1CILL or T1LVEALLOW, and for the viewed
        // year even when allYears is set.
        d.sql = QStringLiteral("SELECT * FROM QVTRAN WHERE T1COMP = ? AND (T1CILL <> 0 OR T1LVEALLOW <> 0) AND T1ACTYEAR = ? "
                               "ORDER BY T1NUMBER, T1YEAR, T1PERIOD");
        d.binds = {comp, c.viewyear};
        d.numberField = QStringLiteral("T1NUMBER");
    }
    return d;
}

} // namespace

QString dateStamp(const WriterChoice& choice)
{
    const QString day = dm().ibquorin
                            .scalar(QStringLiteral("SELECT C3PAYDAY FROM QVCODATES WHERE C3COMP = ? AND C3YEAR = ? AND C3PERIOD = ?"),
                                    {ctx().c2comp, choice.viewyear, choice.period})
                            .toString()
                            .trimmed();
    const QStringList parts = day.split(QLatin1Char('/'));
    // No calendar row gives an empty text, which splits into one part and ends here. The single
    // blank still separates, so the name keeps its shape.
    if (parts.size() != 3 || parts[2].size() < 2) return QStringLiteral(" ");
    // A pay day of "5/3/2024" becomes " 050324": day and month are padded to two digits and the
    // year is cut to its last two.
    return QLatin1Char(' ') + parts[0].rightJustified(2, QLatin1Char('0')) + parts[1].rightJustified(2, QLatin1Char('0')) + parts[2].right(2);
}

QString sectionFileName(const QString& section, const WriterChoice& choice)
{
    QString name = ctx().c2comp + QLatin1Char(' ') + section + QLatin1Char(' ') + QString::number(choice.viewyear) + dateStamp(choice);
    // The pay-point part is left off when the choice covers the company's whole range. The four
    // texts are compared as they stand, blanks included.
    const bool whole = choice.fromppt == choice.firstppt && choice.toppt == choice.lastppt;
    if (!whole) {
        // Each end is padded to three characters, so "5" to "12" gives "  5- 12", and "5" to "5"
        // gives "  5" alone.
        const QString from = choice.fromppt.trimmed().rightJustified(3, QLatin1Char(' '));
        const QString to = choice.toppt.trimmed().rightJustified(3, QLatin1Char(' '));
        name += QLatin1Char(' ') + (from == to ? from : from + QLatin1Char('-') + to);
    }
    return name;
}

QByteArray sectionBytes(const QString& section, const WriterChoice& choice)
{
    Writer w(section, choice);
    // The control totals belong to no employee, so the master is not read and its filter has no
    // effect on them.
    if (section == QLatin1String("cotots")) {
        QString sql = QStringLiteral("SELECT * FROM QVCOTOTS WHERE C7COMP = ?");
        QVariantList binds{ctx().c2comp};
        if (!choice.allYears) {
            // The rows of pay point '999' are kept whatever range was chosen. With allYears this
            // whole condition falls away, the pay-point range along with the year.
            sql += QStringLiteral(" AND C7TAXYEAR = ? AND ((C7PPT >= ? AND C7PPT <= ?) OR C7PPT = '999')");
            binds << choice.viewyear << choice.fromppt << choice.toppt;
        }
        sql += QStringLiteral(" ORDER BY C7PPT, C7TAXYEAR, C7PERIOD");
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        while (q.next()) w.line(rowOf(q));
        return w.bytes;
    }
    const std::vector<Employee> staff = employees();
    const Detail d = detailOf(section, choice);
    QHash<QString, std::vector<Row>> rows;
    if (!d.sql.isEmpty()) rows = rowsByEmployee(d.sql, d.binds, d.numberField);
    for (const Employee& e : staff) {
        if (d.sql.isEmpty()) {
            w.line(e.master);
            continue;
        }
        // The lookup runs from the employee to the rows, so rows of an employee outside the
        // master's filter never reach the file.
        const auto it = rows.constFind(e.number);
        if (it == rows.constEnd() || it->empty()) {
            if (d.lineWithoutRows) w.line(e.master);
            continue;
        }
        for (const Row& r : *it) w.line(merged(e.master, r));
        progress().breathe();
    }
    return w.bytes;
}

QStringList writeSections(const QStringList& sections, const WriterChoice& choice)
{
    QStringList written;
    for (const QString& s : sections) {
        const QString path = QDir(choice.folder).filePath(sectionFileName(s, choice) + QLatin1Char('.') + choice.ext);
        QByteArray bytes;
        try {
            // The content is complete before the target is opened, so a failed query or an
            // unwritable character leaves an existing file as it was.
            bytes = sectionBytes(s, choice);
        } catch (const std::exception& e) {
            dialogs().error(QStringLiteral("The %1 file could not be made: %2").arg(s, failureCause(e)));
            return written;
        }
        // QSaveFile writes to a temporary file and commit() renames it over the target. If the
        // write falls short, commit() is not reached and the old file stays.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
            dialogs().error(QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
            // The files already committed stay in the folder, and their paths are returned.
            return written;
        }
        written << path;
    }
    return written;
}

} // namespace qv::sections
