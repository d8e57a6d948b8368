/*
 * Builds three employee lists as CSV bytes in memory and writes a file only when the whole list
 * succeeded. One query supplies the employees to all three, and each line passes a code page check
 * that throws on a character it cannot store. A wrapper turns that exception, like a database
 * error, into the result's failure text. The details list then becomes a workbook, while the other
 * two are saved as plain text.
 */
#include "returns/zimra/zimradetails.h"
#include "returns/zimra/zimrafiles.h"
#include "returns/zimra/zimraperiods.h"
#include "returns/returntext.h"

#include "db/database.h"
#include "db/dberror.h"
#include "platform/progress.h"
#include "platform/spreadsheet.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <vector>

namespace qv::zimra {

namespace {

// Holds all values as text, dates included, since they go into the lines as stored; only the end
// date is parsed, for a comparison.
struct Employee {
    QString number, ppt, id, first, middle, name, job, tin, zimraName, birth, start, end;
};

// The current employees of the ranges, in pay-point and number order.
std::vector<Employee> currentEmployees(Database& db, const DetailsOptions& o)
{
    // The left joins keep an employee who has no personal or dates row; his ZIMRA name or dates
    // are then empty. The fields below are read by column position, so a change to this list must
    // be carried over there.
    QString sql = QStringLiteral(
        "select m.m1number, m.m1ppt, m.m1idno, m.m1first, m.m1midname, m.m1inits, m.m1name, m.m1job, m.m1tinno, "
        "p.p6zimraname, d.d3birth, d.d3start, d.d3end from qvmaster m "
        "left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
        "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
        "where m.m1comp = ? and m.m1current = 'Y'");
    QVariantList binds{o.comp};
    // Both ends of a range are inclusive. Clause and value are appended together, which keeps the
    // placeholders and binds in step: with only `fromPpt` and `toEmployee` set, the binds are
    // company, `fromPpt`, `toEmployee`.
    const std::pair<const QString*, const char*> limits[] = {{&o.fromPpt, " and m.m1ppt >= ?"},
                                                             {&o.toPpt, " and m.m1ppt <= ?"},
                                                             {&o.fromEmployee, " and m.m1number >= ?"},
                                                             {&o.toEmployee, " and m.m1number <= ?"}};
    for (const auto& [value, clause] : limits)
        if (!value->isEmpty()) {
            sql += QString::fromLatin1(clause);
            binds << *value;
        }
    sql += QStringLiteral(" order by m.m1ppt, m.m1number");
    std::vector<Employee> out;
    QSqlQuery q = db.exec(sql, binds);
    auto t = [&](int i) { return q.value(i).toString().trimmed(); };
    while (q.next()) {
        // Initialises by position, so the order must follow the struct. Column 5, the initials, is
        // left out here and only stands in when the middle name is blank. The first name is cut to
        // 20 characters.
        Employee e{numberText(q.value(0)), t(1), t(2), t(3).left(20), t(4), t(6), t(7), t(8), t(9), t(10), t(11), t(12)};
        if (e.middle.isEmpty())
            e.middle = t(5);
        out.push_back(e);
    }
    return out;
}

// The line's cells, each of which must have its place in the code page.
QByteArray rowOf(const QString& number, const QStringList& names, const QStringList& cells)
{
    // `names` runs parallel to `cells` and serves only the message. The throw ends the whole list,
    // not just this line, so no list goes out with a replaced character.
    for (int i = 0; i < cells.size(); ++i)
        if (!fitsCp1252(cells[i]))
            throw DbError(QStringLiteral("Employee ") + number + QStringLiteral(": the ") + names.value(i)
                          + QStringLiteral(" \"") + cells[i] + QStringLiteral("\" holds a character that the file cannot carry"));
    return csvRow(cells);
}

using returns::dmy;

QString writeText(const QByteArray& text, const QString& path)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an earlier file at this path as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        return QStringLiteral("Could not write ") + path + QStringLiteral(": ") + f.errorString();
    return QString();
}

// Runs a list's body on a fresh result. A body reports trouble by throwing DbError or by filling
// `failure` or `refused` and returning; `ok` is worked out afterwards from both being empty. Other
// exception types pass through to the caller.
template <typename Body>
DetailsResult guarded(Body body)
{
    DetailsResult r;
    try {
        body(r);
    } catch (const DbError& e) {
        r.failure = e.message();
    }
    r.ok = r.failure.isEmpty() && r.refused.isEmpty();
    return r;
}

} // namespace

DetailsResult employeeDetailsText(Database& db, const DetailsOptions& o, QByteArray& text, Progress* progress)
{
    return guarded([&](DetailsResult& run) {
        QStringList heading;
        if (o.checkVersion)
            heading << QStringLiteral("Pay Point") << QStringLiteral("Employee");
        heading << QStringLiteral("Personal ID of Employee") << QStringLiteral("First Name") << QStringLiteral("Middle Name")
                << QStringLiteral("Last Name") << QStringLiteral("Birth Date") << QStringLiteral("Employed From Date")
                << QStringLiteral("Employed To Date") << QStringLiteral("Position");
        QByteArray out = csvRow(heading);
        const QDate periodEnd = dmy(o.periodEndDay);
        for (const Employee& e : currentEmployees(db, o)) {
            if (progress)
                progress->breathe();
            // Still employed at the period's end (or leaving after it): the period's end day.
            const QDate end = dmy(e.end);
            // With a period end of 31/03/2024, an empty end date or 15/04/2024 gives 31/03/2024,
            // while 10/03/2024 stays. If the period end itself is not a valid date, a valid end
            // date is kept unchanged.
            const QString to = (!end.isValid() || (periodEnd.isValid() && end > periodEnd)) ? o.periodEndDay : e.end;
            QStringList cells, names;
            // The two extra cells need their two names as well, or the message would name the
            // wrong field.
            if (o.checkVersion) {
                cells << e.ppt << e.number;
                names << QStringLiteral("pay point") << QStringLiteral("number");
            }
            cells << e.id << e.first << e.middle << e.name << e.birth << e.start << to << e.job;
            names << QStringLiteral("ID number") << QStringLiteral("first name") << QStringLiteral("middle name")
                  << QStringLiteral("surname") << QStringLiteral("birth date") << QStringLiteral("start date")
                  << QStringLiteral("end date") << QStringLiteral("position");
            out += rowOf(e.number, names, cells);
            ++run.lines;
        }
        // Assigned only after the last employee, so a run that throws leaves the caller's bytes
        // untouched.
        text = out;
    });
}

DetailsResult runEmployeeDetails(Database& db, const DetailsOptions& o, Progress* progress)
{
    QByteArray text;
    DetailsResult r = employeeDetailsText(db, o, text, progress);
    if (!r.ok)
        return r;
    // The check version passes no template because its two leading columns would shift the data
    // away from the template's headings, which are laid over row 1 from the first column.
    r.failure = deliverWorkbook(text, o.csvPath, o.checkVersion ? QString() : o.templatePath, &r.file);
    r.ok = r.failure.isEmpty();
    return r;
}

DetailsResult runTinTemplate(Database& db, const DetailsOptions& o, Progress* progress)
{
    // Kept outside the body so that the text can be written once the result is known to be good.
    QByteArray out;
    DetailsResult r = guarded([&](DetailsResult& run) {
        out = csvRow({QStringLiteral("Pay Point"), QStringLiteral("Employee"), QStringLiteral("Tin Number"),
                      QStringLiteral(" Zimra Name"), QStringLiteral("First Name"), QStringLiteral("Last Name")});
        for (const Employee& e : currentEmployees(db, o)) {
            if (progress)
                progress->breathe();
            out += rowOf(e.number,
                         {QStringLiteral("pay point"), QStringLiteral("number"), QStringLiteral("TIN"),
                          QStringLiteral("ZIMRA name"), QStringLiteral("first name"), QStringLiteral("surname")},
                         {e.ppt, e.number, e.tin, e.zimraName, e.first, e.name});
            ++run.lines;
        }
    });
    if (!r.ok)
        return r;
    r.failure = writeText(out, o.csvPath);
    r.ok = r.failure.isEmpty();
    if (r.ok)
        r.file = o.csvPath;
    return r;
}

DetailsResult runAltTinRead(Database& db, const DetailsOptions& o, Progress* progress)
{
    QByteArray out;
    DetailsResult r = guarded([&](DetailsResult& run) {
        // The list: every line an entry, the first included; field 1 the TIN, field 2 the name.
        std::vector<QStringList> rows;
        QString error;
        // The file's extension alone picks the reader, in upper or lower case; a name without
        // "xlsx" is read as CSV.
        if (QFileInfo(o.listPath).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
            Workbook book;
            if (!readXlsx(o.listPath, book, &error) || book.sheets.empty()) {
                run.failure = QStringLiteral("The list ") + o.listPath + QStringLiteral(" could not be read: ")
                            + (error.isEmpty() ? QStringLiteral("it has no sheet") : error);
                // Leaves only the body: the wrapper then sets `ok` to false from the failure text,
                // and the function returns before writing.
                return;
            }
            const Worksheet& s = book.sheets.front();
            for (int row = 1; row <= s.rowCount(); ++row)
                rows.push_back({cellText(s.cell(row, 1)).trimmed(), cellText(s.cell(row, 2)).trimmed()});
        } else if (!readCsvFile(o.listPath, rows, &error)) {
            run.failure = QStringLiteral("The list ") + o.listPath + QStringLiteral(" could not be read: ") + error;
            return;
        }
        if (rows.size() > size_t(kMaxAltEntries)) {
            run.refused << QStringLiteral("Line ") + QString::number(kMaxAltEntries + 1)
                             + QStringLiteral(": the list holds ") + QString::number(rows.size())
                             + QStringLiteral(" entries; at most ") + QString::number(kMaxAltEntries) + QStringLiteral(" are read");
            return;
        }
        out = csvRow({QStringLiteral("Pay Point"), QStringLiteral("Employee Number"), QStringLiteral("Tin Number"),
                      QStringLiteral("ZIMRA ID Name"), QStringLiteral("ID Number"), QStringLiteral("First Name"),
                      QStringLiteral("Surname")});
        size_t n = 0;
        for (const Employee& e : currentEmployees(db, o)) {
            if (progress)
                progress->breathe();
            // Pairs by position only: the third employee gets `rows[2]`, whatever name stands
            // there. The match therefore depends on the query's order and on the chosen ranges.
            // Employees past the list's end get an empty TIN and name, and surplus entries are not
            // used.
            const QStringList entry = n < rows.size() ? rows[n] : QStringList();
            ++n;
            // `value()` yields an empty text where an entry has fewer than two fields, so a short
            // line still gives a full row.
            out += rowOf(e.number,
                         {QStringLiteral("pay point"), QStringLiteral("number"), QStringLiteral("listed TIN"),
                          QStringLiteral("listed name"), QStringLiteral("ID number"), QStringLiteral("first name"),
                          QStringLiteral("surname")},
                         {e.ppt, e.number, entry.value(0).trimmed(), entry.value(1).trimmed(), e.id, e.first, e.name});
            ++run.lines;
        }
    });
    if (!r.ok)
        return r;
    r.failure = writeText(out, o.csvPath);
    r.ok = r.failure.isEmpty();
    if (r.ok)
        r.file = o.csvPath;
    return r;
}

} // namespace qv::zimra
