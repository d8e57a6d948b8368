// Every statement the program writes out whole in its sources, prepared against a new company
// database: a column or table that the schema lacks (a company column on a table that has none,
// a misspelt field) is found here, not by the operator on the screen that runs it.
#include "db/database.h"
#include "db/schema.h"
#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

struct SourceStatement {
    QString file;
    int line = 0;
    QString text;
};

// The source without its comments (string literals kept, line breaks kept for the line numbers).
QString withoutComments(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const int start = i;
            for (++i; i < s.size() && s[i] != ch && s[i] != QLatin1Char('\n'); ++i)
                if (s[i] == QLatin1Char('\\')) ++i;
            out += s.mid(start, i - start + 1);
        } else if (ch == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('/')) {
            while (i < s.size() && s[i] != QLatin1Char('\n')) ++i;
            out += QLatin1Char('\n');
        } else if (ch == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            for (i += 2; i + 1 < s.size() && !(s[i] == QLatin1Char('*') && s[i + 1] == QLatin1Char('/')); ++i)
                if (s[i] == QLatin1Char('\n')) out += QLatin1Char('\n');
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

// The statements of one source file written out whole: a run of adjacent string literals that
// begins with select, update, delete or insert, stands alone as its argument (nothing is added to
// it at run time) and has no placeholder of QString::arg.
std::vector<SourceStatement> statementsOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString src = withoutComments(QString::fromUtf8(f.readAll()));
    static const QRegularExpression run(QStringLiteral(R"re((?:"(?:[^"\\\n]|\\.)*"\s*)+)re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression start(QStringLiteral(R"re(^(select|update|delete\s+from|insert\s+into)\s)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A statement with its table (a caption such as "Update Record (F9)" has none) that does not
    // end where the code goes on adding to it.
    static const QRegularExpression whole(QStringLiteral(R"re(^(select\s.*\sfrom\s+\w|update\s+\w+\s+set\s+\w|delete\s+from\s+\w|insert\s+into\s+\w.*\b(values|select)\b))re"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression unfinished(QStringLiteral(R"re((\b(and|or|where|set|in|values|from|by|on|join|not)|[,(=<>]|\(\?)$)re"),
                                               QRegularExpression::CaseInsensitiveOption);
    std::vector<SourceStatement> out;
    for (auto it = run.globalMatch(src); it.hasNext();) {
        const auto m = it.next();
        QString text;
        for (auto l = literal.globalMatch(m.captured(0)); l.hasNext();) text += l.next().captured(1);
        text = text.trimmed();
        if (!start.match(text).hasMatch() || !whole.match(text).hasMatch() || unfinished.match(text).hasMatch()
            || text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('\\')))
            continue;
        // Alone as an argument: an opening bracket, a comma or a brace before it, a closing bracket,
        // a comma or a brace after it.
        int before = m.capturedStart(0) - 1;
        while (before >= 0 && src[before].isSpace()) --before;
        int after = m.capturedEnd(0);
        while (after < src.size() && src[after].isSpace()) ++after;
        if (before < 0 || after >= src.size()) continue;
        if (!QStringLiteral("(,{").contains(src[before]) || !QStringLiteral("),}").contains(src[after])) continue;
        // The start of QStringLiteral( or QLatin1String( is an opening bracket too; a "+" right
        // after the closing one adds to it.
        int next = after + 1;
        while (next < src.size() && src[next].isSpace()) ++next;
        if (src[after] == QLatin1Char(')') && next < src.size() && src[next] == QLatin1Char('+')) continue;
        int prev = before - 1;
        while (prev >= 0 && (src[prev].isLetterOrNumber() || src[prev] == QLatin1Char('_'))) --prev;
        while (prev >= 0 && src[prev].isSpace()) --prev;
        if (src[before] == QLatin1Char('(') && prev >= 0 && src[prev] == QLatin1Char('+')) continue;
        out.push_back({path, int(src.left(m.capturedStart(0)).count(QLatin1Char('\n'))) + 1, text});
    }
    return out;
}

TEST(EveryStatement, PreparesAgainstANewCompanyDatabase)
{
    qvtest::TempDatabase tdb(QStringLiteral("everystatement"));
    qv::createCompanySchema(tdb.db());
    const QString srcRoot = QDir(QStringLiteral(QUORIN_TEST_AREA_DIR "/../../src")).absolutePath();
    // The upgrade steps read and change the tables of older versions of the schema.
    const QStringList olderSchemas{QStringLiteral("db/upgrade"), QStringLiteral("db/qvdbver")};
    std::vector<SourceStatement> statements;
    for (QDirIterator it(srcRoot, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString rel = QDir(srcRoot).relativeFilePath(path);
        if (std::any_of(olderSchemas.begin(), olderSchemas.end(), [&](const QString& o) { return rel.startsWith(o); })) continue;
        for (SourceStatement& s : statementsOf(path)) {
            s.file = rel;
            statements.push_back(std::move(s));
        }
    }
    // The walk finds the program's statements (a broken walk finding none would pass every time).
    ASSERT_GT(statements.size(), 1000u);
    QStringList failed;
    for (const SourceStatement& s : statements) {
        QSqlQuery q(tdb.db().sql());
        if (!q.prepare(s.text))
            failed << QStringLiteral("%1:%2: %3\n    %4").arg(s.file).arg(s.line).arg(s.text, q.lastError().databaseText().simplified());
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.size() << " statement(s) do not prepare:\n" << failed.join(QLatin1Char('\n')).toStdString();
}

} // namespace
