#include "db/upgradefinish.h"

#include "db/database.h"

namespace qv {

namespace {

// The conversions run after the chain; FinishUpgrade has closed the connection by then.
void openConnection(Database& db)
{
    if (!db.isOpen()) db.open();
}

// Runs one conversion statement over every row of its table and commits it; a failure rolls the
// conversion back whole and reaches the caller.
void convertAllRows(Database& db, const QString& sql)
{
    openConnection(db);
    try {
        db.exec(sql);
        db.commit();
    } catch (...) {
        try {
            db.rollback();
        } catch (...) {
        }
        throw;
    }
    db.forgetMeta();
}

} // namespace

// The rates of allowances moved to the double-precision column. Every company's rows: the
// conversion runs once for the whole database, when the chain first passes the step that added
// the column. A missing rate reads as 0.
void Tqvdbversion::ConvertBigRate()
{
    convertAllRows(db(), QStringLiteral("UPDATE QVALLOW SET A1BIGRATE = COALESCE(A1RATE, 0)"));
}

// The new minimum of every grade: the minimum wage as a currency value (four decimals).
void Tqvdbversion::ConvertNewMinimum()
{
    convertAllRows(db(), QStringLiteral("UPDATE QVGRADE SET G1NEWMIN = COALESCE(ROUND(G1MINWAGE, 4), 0)"));
}

// The tax tables screen lies above the database library; the program installs it as a hook.
void Tqvdbversion::OpenTaxTables()
{
    if (upgradeHooks().openTaxTables) upgradeHooks().openTaxTables();
}

void FinishUpgrade(Tqvdbversion& v)
{
    v.SavePayGeneratedFlag();
    v.Disconnect();
}

int checkDatabaseVersion(Database& db, UpgradeState& state)
{
    int version = 0;
    {
        Tqvdbversion v(db, state);
        version = runVersionCheck(v);
    }
    // Close and open again so that the tables read the new columns.
    if (db.isOpen()) db.close();
    db.open();
    return version;
}

} // namespace qv
