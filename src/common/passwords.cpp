/*
 * Stores the company's passwords as hashes and works out the access letter at log-on. Log-on
 * compares with the copies in ctx(), while the setters update the rows by direct SQL, so each
 * setter must change both. They share one order: check the column widths, hash, close the cached
 * tables, update, set the context, commit.
 */
#include "common/passwords.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/passwordhash.h"

namespace qv {

namespace {

struct PasswordColumn {
    const char* table;
    const char* column;
    const char* key;
};
// Drives both the width check and the conversion, so a column added here is covered by both. The
// names are in upper case because the system tables hold unquoted names that way.
const PasswordColumn kColumns[] = {{"QVCOMPANY", "C2PASSWORD", "C2COMP"},
                                   {"QVCOMPANY", "C2SUPERPASS", "C2COMP"},
                                   {"QVPARAM", "P7PWDA", "P7COMP"},
                                   {"QVPARAM", "P7PWDB", "P7COMP"}};

// Read from the system tables (not the cached table description: the upgrade may just have
// widened the column).
int columnWidth(const char* table, const char* column)
{
    const QVariant w = dm().ibquorin.scalar(
        QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
                       "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = ? and rf.RDB$FIELD_NAME = ?"),
        {QString::fromLatin1(table), QString::fromLatin1(column)});
    // A column that is not found counts as width 0 and therefore as too narrow.
    return w.isNull() ? 0 : w.toInt();
}

void requireWide()
{
    // Runs before a setter changes anything, so the exception leaves rows and context as they
    // were.
    if (!passwordColumnsWide())
        throw DbError(QStringLiteral("The password columns of this database are too narrow; run the database upgrade first"));
}

void store(const char* table, const char* column, const char* key, const QString& value)
{
    // Names cannot be bound as parameters and are put into the text; the value and company are
    // bound. The caller has to commit.
    Database& db = dm().ibquorin;
    db.exec(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(QLatin1String(table), QLatin1String(column),
                                                                   QLatin1String(key)),
            {value, ctx().c2comp});
}

void refreshCursors()
{
    // Closed so that the next open reads the new values instead of rows fetched earlier.
    dm().qvcompanytbl.close();
    dm().qvparamtbl.close();
}

} // namespace

bool passwordColumnsWide()
{
    // One narrow column is enough for false, so hashes are not mixed with clear values that could
    // not be converted.
    for (const auto& c : kColumns)
        if (columnWidth(c.table, c.column) < passwordHashMaxLength)
            return false;
    return true;
}

int hashStoredPasswords()
{
    if (!passwordColumnsWide())
        return 0;
    Database& db = dm().ibquorin;
    int converted = 0;
    for (const auto& col : kColumns) {
        const QVariant v = db.scalar(QStringLiteral("select %1 from %2 where %3 = ?")
                                         .arg(QLatin1String(col.column), QLatin1String(col.table), QLatin1String(col.key)),
                                     {ctx().c2comp});
        const QString stored = v.toString().trimmed();
        // Skipping hashes makes a repeat run harmless: it converts nothing and returns 0.
        if (stored.isEmpty() || isPasswordHash(stored))
            continue;
        store(col.table, col.column, col.key, hashPassword(stored));
        ++converted;
    }
    if (converted > 0) {
        refreshCursors();
        db.commit();
    }
    return converted;
}

bool enquiryOnly() { return ctx().accesslevel == QLatin1String("E"); }

QString logonAccess(const QString& typed)
{
    const Context& c = ctx();
    // Tested first, so a password matching both gives "Y".
    if (normalisedPassword(c.c2password).isEmpty() || passwordMatches(typed, c.c2password))
        return QStringLiteral("Y");
    // p7pwda only tells that the second password is in use; the typed text is compared with
    // p7pwdb.
    if (!c.p7pwda.trimmed().isEmpty() && !normalisedPassword(c.p7pwdb).isEmpty() && passwordMatches(typed, c.p7pwdb))
        return QStringLiteral("E");
    return QStringLiteral("N");
}

void setCompanyPassword(const QString& plain)
{
    requireWide();
    const QString h = hashPassword(plain);
    refreshCursors();
    store("QVCOMPANY", "C2PASSWORD", "C2COMP", h);
    ctx().c2password = h;
    ctx().cleanpass = h;
    dm().ibquorin.commitRetaining();   // saved at once: a password must not wait for a later commit
}

void setSupervisorPassword(const QString& plain)
{
    requireWide();
    const QString h = hashPassword(plain);
    refreshCursors();
    store("QVCOMPANY", "C2SUPERPASS", "C2COMP", h);
    ctx().c2superpass = h;
    dm().ibquorin.commitRetaining();   // saved at once: a password must not wait for a later commit
}

void setSecondPasswords(const QString& inUse, const QString& enquiry)
{
    requireWide();
    // Both hashes exist before the first update, and one commit covers the pair.
    const QString a = hashPassword(inUse);
    const QString b = hashPassword(enquiry);
    refreshCursors();
    store("QVPARAM", "P7PWDA", "P7COMP", a);
    store("QVPARAM", "P7PWDB", "P7COMP", b);
    ctx().p7pwda = a;
    ctx().p7pwdb = b;
    dm().ibquorin.commitRetaining();   // saved at once: a password must not wait for a later commit
}

} // namespace qv
