#include "db/upgradefinish.h"

#include "db/database.h"

namespace qv {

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
