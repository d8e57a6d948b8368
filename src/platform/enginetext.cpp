/*
 * Turns text that may hold the database engine's messages into wording for the clerk and keeps the
 * full text in a log. It all hinges on one position, the earliest engine phrase or statement line:
 * what stands before it is the program's own part, what follows is replaced. When the part before
 * is empty or a mere table label, a sentence is built from a table name found in the text. The
 * reason is then picked by phrase.
 */
#include "platform/enginetext.h"

#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace qv {

namespace {

// Words only the engine (or its client library) writes.
const char* const kEngineMarks[] = {
    "Dynamic SQL Error", "SQL error code", "Column unknown", "Table unknown", "violation of PRIMARY or UNIQUE KEY",
    "violation of FOREIGN KEY", "attempt to store duplicate value", "lock conflict on no wait", "deadlock",
    "arithmetic exception", "conversion error from string", "string right truncation", "validation error for column",
    "unsuccessful metadata update", "Unable to complete network request", "I/O error during", "Token unknown",
    "Statement failed", "Unable to execute statement", "Unable to fetch row", "Unable to prepare statement",
    "Unable to commit transaction", "Unable to open database", "Could not allocate statement", "GDS Code",
};

// A statement on a line of its own (what the layers below add after the engine's text).
const QRegularExpression& statementLine()
{
    // Each statement form must name a qv table (a select may also name rdb$ or mon$), so an
    // ordinary line such as "Select a row from the list" does not count as a statement.
    static const QRegularExpression re(
        QStringLiteral("(^|\\n)\\s*(select\\s[^\\n]*\\sfrom\\s+\"?(qv|rdb\\$|mon\\$)|insert\\s+into\\s+\"?qv|"
                       "update\\s+\"?qv\\w*\"?\\s+set\\s|delete\\s+from\\s+\"?qv)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

int engineStart(const QString& text)
{
    // The earliest hit over all marks wins, whatever their order in the list. In "QVMASTER post:
    // Unable to execute statement Dynamic SQL Error" the result is 15, not the later place of
    // "Dynamic SQL Error"; -1 means no hit.
    int at = -1;
    for (const char* m : kEngineMarks) {
        const int i = text.indexOf(QLatin1String(m), 0, Qt::CaseInsensitive);
        if (i >= 0 && (at < 0 || i < at)) at = i;
    }
    const QRegularExpressionMatch s = statementLine().match(text);
    // The match takes in the line break and blanks before the statement, so the cut falls ahead of
    // them.
    if (s.hasMatch() && (at < 0 || s.capturedStart() < at)) at = s.capturedStart();
    return at;
}

// The table a statement of the text works on, or a table named before the engine's words.
QString tableNamed(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\b(?:from|into|update|table)\\s+\"?(QV[A-Z0-9_]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    if (m.hasMatch()) return m.captured(1).toUpper();
    // Reached when no from, into, update or table precedes the name, as in a label like "QVMASTER
    // post".
    static const QRegularExpression named(QStringLiteral("\\b(QV[A-Z0-9_]+)\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch n = named.match(text);
    return n.hasMatch() ? n.captured(1).toUpper() : QString();
}

QString plainCause(const QString& text)
{
    // The groups are tried from top to bottom over the whole text and the first hit decides, so a
    // new phrase must go above any group that could also match it.
    auto has = [&text](const char* w) { return text.contains(QLatin1String(w), Qt::CaseInsensitive); };
    if (has("Column unknown") || has("Table unknown") || has("-206") || has("-204"))
        return QStringLiteral("the database lacks a field or table this version of Quorin uses "
                              "(Sundry Options > Useful options > Check Database Version adds what is missing)");
    if (has("PRIMARY or UNIQUE KEY") || has("duplicate value"))
        return QStringLiteral("a record with the same key is already there");
    if (has("FOREIGN KEY"))
        return QStringLiteral("other records depend on the record");
    if (has("lock conflict") || has("deadlock"))
        return QStringLiteral("the record is being changed at another station; try again once that work has been saved");
    if (has("conversion error") || has("arithmetic exception") || has("truncation") || has("validation error"))
        return QStringLiteral("a value does not fit its field");
    if (has("network request") || has("I/O error") || has("open database"))
        return QStringLiteral("the database could not be reached");
    return QStringLiteral("the database refused it");
}

} // namespace

void writeErrorLog(const QString& text)
{
    // Opening for append creates the file but not its folder.
    QDir().mkpath(QFileInfo(errorLogFile()).path());
    QFile f(errorLogFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char(' ') + text + QLatin1Char('\n'))
                .toUtf8());
}

QString errorLogFile() { return joinPath(filesFolder(), QStringLiteral("errorlog.txt")); }

bool holdsEngineText(const QString& text) { return engineStart(text) >= 0; }

QString clerkText(const QString& text)
{
    const int at = engineStart(text);
    if (at < 0) return text;
    writeErrorLog(text);
    // Joining marks are peeled off one by one, with blanks trimmed each time: "Could not save - :"
    // ends as "Could not save".
    QString own = text.left(at).trimmed();
    while (own.endsWith(QLatin1Char(':')) || own.endsWith(QLatin1Char('-'))) own = own.left(own.size() - 1).trimmed();
    // A bare table name or a layer's own label ("QVMASTER", "QVMASTER post") is not the clerk's.
    static const QRegularExpression label(QStringLiteral("^(QV[A-Z0-9_]+)(\\s+\\w+)?$"), QRegularExpression::CaseInsensitiveOption);
    if (own.isEmpty() || label.match(own).hasMatch()) {
        // The whole text is searched, not just the part before the cut, because the name often
        // stands only in the statement after the engine's words.
        const QString table = tableNamed(text);
        own = table.isEmpty() ? QStringLiteral("The database could not do what was asked")
                              : QStringLiteral("The database could not work on the ") + table + QStringLiteral(" records");
    }
    return own + QStringLiteral(": ") + plainCause(text) + QStringLiteral(". The database's own message is in the log ") +
           QDir::toNativeSeparators(errorLogFile()) + QLatin1Char('.');
}

} // namespace qv
