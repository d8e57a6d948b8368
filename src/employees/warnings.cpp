// Disciplinary warnings.
#include "employees/warnings.h"

#include "common/context.h"
#include "common/passwords.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Reads by position, so the numbers must follow the column order of the select in
// employeeWarnings: 3 to 7 are the description lines, 8 to 10 the action lines.
Warning readRow(const QSqlQuery& q)
{
    Warning w;
    w.year = q.value(0).toInt();
    w.period = q.value(1).toInt();
    w.date = withoutTrailingBlanks(q.value(2).toString());
    QString description;
    // Each line is filled up to 50 again, as its trailing blanks may be missing. Without this, a
    // first line of 30 characters would run straight into the second. With it, the second line
    // starts at position 50, and warningLines cuts the text in the same places when it is saved.
    for (int i = 0; i < 5; ++i)
        description += q.value(3 + i).toString().leftJustified(50, QLatin1Char(' '), true);
    w.description = withoutTrailingBlanks(description);
    QString action;
    for (int i = 0; i < 3; ++i)
        action += q.value(8 + i).toString().leftJustified(50, QLatin1Char(' '), true);
    w.action = withoutTrailingBlanks(action);
    w.job = withoutTrailingBlanks(q.value(11).toString());
    w.nature = withoutTrailingBlanks(q.value(12).toString());
    w.refer = withoutTrailingBlanks(q.value(13).toString());
    w.author = withoutTrailingBlanks(q.value(14).toString());
    w.cell = withoutTrailingBlanks(q.value(15).toString());
    return w;
}

} // namespace

// The number is compared as given, so it must come in its stored form, leading blanks included. An
// employee without warnings gives an empty list.
QList<Warning> employeeWarnings(const QString& number)
{
    QList<Warning> out;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select W1YEAR, W1PERIOD, W1DATE, W1COMMENT1, W1COMMENT2, W1COMMENT3, W1COMMENT4, W1COMMENT5, "
                       "W1ACTION1, W1ACTION2, W1ACTION3, W1JOB, W1NATURE, W1REFER, W1AUTHOR, W1CELL from QVWARNING "
                       "where W1COMP = ? and W1NUMBER = ? order by W1YEAR, W1PERIOD"),
        {ctx().c2comp, number});
    while (q.next())
        out << readRow(q);
    return out;
}

// saveWarning uses this to choose between update and insert.
bool warningExists(const QString& number, int year, int period)
{
    return dm().ibquorin
               .scalar(QStringLiteral("select count(*) from QVWARNING where W1COMP = ? and W1NUMBER = ? and W1YEAR = ? "
                                      "and W1PERIOD = ?"),
                       {ctx().c2comp, number, year, period})
               .toInt()
           > 0;
}

int warningTextCount(const QString& text) { return int(withoutTrailingBlanks(text).size()); }

// Only words the question; the caller compares the count with the limit. The 250 and 150 in the
// texts must agree with kWarningDescriptionLimit and kWarningActionLimit, which are five and three
// lines of 50.
QString warningCondenseQuestion(bool description, int count)
{
    return description ? QStringLiteral("This Comment is ") + QString::number(count)
                             + QStringLiteral(" Characters. It cannot exceed 250 Characters")
                             + QStringLiteral(" Should we automatically condense it?")
                       : QStringLiteral("This Action is ") + QString::number(count)
                             + QStringLiteral(" Characters. It cannot exceed 150 Characters")
                             + QStringLiteral(" Should we automatically condense it?");
}

// Gives exactly `parts` lines whatever the length, which saveWarning relies on to match its
// placeholders. A text of 60 characters in 3 parts gives 50 characters, then 10 with 40 blanks,
// then a blank line.
QStringList warningLines(const QString& text, int parts)
{
    const QString padded = text.leftJustified(parts * 50, QLatin1Char(' '), true);
    QStringList out;
    for (int i = 0; i < parts; ++i)
        out << padded.mid(i * 50, 50);
    return out;
}

// "ABCDEFGHIJ" gives "ABCD", "EFG" and "HIJ"; "ABCDE" gives "ABCD", "E" and an empty part.
QStringList warningCellParts(const QString& cell)
{
    return {cell.mid(0, 4), cell.mid(4, 3), cell.mid(7, 3)};
}

// Action, reference and cell may be empty. Lengths are not checked here; saveWarning cuts what is
// too long without a message, so a caller who wants to ask does so beforehand.
QString checkWarning(const Warning& w)
{
    if (ctx().accesslevel == QLatin1String("E"))
        return kEnquireOnly;
    if (w.nature.trimmed().isEmpty() || w.description.trimmed().isEmpty() || w.author.trimmed().isEmpty())
        return kWarningRequired;
    return QString();
}

bool saveWarning(const QString& number, const Warning& w)
{
    const QString refusal = checkWarning(w);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return false;
    }
    // Stations sharing the company wait while a major run holds it.
    if (majorRunLocked())
        return false;
    const Context& c = ctx();
    const QStringList comments = warningLines(w.description, 5);
    const QStringList actions = warningLines(w.action, 3);
    // The values are gathered in the order of the placeholders, which both statements below share:
    // date, five description lines, author, nature, cell, three action lines, reference. A column
    // added to one statement must be added to the other and here.
    QVariantList values{w.date.left(10)};
    for (const QString& l : comments)
        values << l;
    values << w.author.left(20) << w.nature.left(20) << w.cell.left(10);
    for (const QString& l : actions)
        values << l;
    values << w.refer.left(7);
    try {
        RunTransaction run;
        Database& db = dm().ibquorin;
        QVariantList binds = values;
        // The four key values go last, where they fill the where clause of the update and the last
        // four columns of the insert. One list of 17 values thus serves both.
        binds << c.c2comp << number << w.year << w.period;
        // Looked up inside the run that writes. An existing warning is overwritten without a
        // question, so kWarningOverwrite has to be asked by the caller. W1JOB is in neither
        // statement, so an update keeps it.
        if (warningExists(number, w.year, w.period)) {
            db.exec(QStringLiteral("update QVWARNING set W1DATE = ?, W1COMMENT1 = ?, W1COMMENT2 = ?, W1COMMENT3 = ?, "
                                   "W1COMMENT4 = ?, W1COMMENT5 = ?, W1AUTHOR = ?, W1NATURE = ?, W1CELL = ?, W1ACTION1 = ?, "
                                   "W1ACTION2 = ?, W1ACTION3 = ?, W1REFER = ? "
                                   "where W1COMP = ? and W1NUMBER = ? and W1YEAR = ? and W1PERIOD = ?"),
                    binds);
        } else {
            db.exec(QStringLiteral("insert into QVWARNING (W1DATE, W1COMMENT1, W1COMMENT2, W1COMMENT3, W1COMMENT4, "
                                   "W1COMMENT5, W1AUTHOR, W1NATURE, W1CELL, W1ACTION1, W1ACTION2, W1ACTION3, W1REFER, "
                                   "W1COMP, W1NUMBER, W1YEAR, W1PERIOD) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    binds);
        }
        // A DbError thrown above skips this line, and the run then ends without a commit.
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("The warning of Employee Number ") + number.trimmed()
                          + QStringLiteral(" could not be saved: ") + err.message());
        return false;
    }
    return true;
}

// The rows removed are not counted, so the result is also true when no warning of that year and
// period was on file. False means the database refused, and that has been reported.
bool deleteWarning(const QString& number, int year, int period)
{
    try {
        RunTransaction run;
        dm().ibquorin.exec(
            QStringLiteral("delete from QVWARNING where W1COMP = ? and W1NUMBER = ? and W1YEAR = ? and W1PERIOD = ?"),
            {ctx().c2comp, number, year, period});
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("The warning of Employee Number ") + number.trimmed()
                          + QStringLiteral(" could not be deleted: ") + err.message());
        return false;
    }
    return true;
}

} // namespace qv
