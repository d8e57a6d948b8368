// The uniform names, saved together.
#include "input/uniformnames.h"

#include "codes/uniformtitles.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

namespace qv {

std::array<QString, 7> uniformNames()
{
    std::array<QString, 7> out;
    for (int i = 0; i < 7; ++i) out[size_t(i)] = h190readtitle(i + 1);
    return out;
}

bool saveUniformNames(const std::array<QString, 7>& names)
{
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    Table& t = dm().qvtitletbl;
    // An edit still open in the shared table is posted before the transaction begins, so it is not
    // left pending over rows that are about to be deleted and inserted again.
    if (t.isActive()) t.postPending();
    try {
        RunTransaction run;
        for (int i = 0; i < 7; ++i) {
            const QString type = QString::number(i + 1);
            // Deleting first leaves one row per type, whether the item had a row before or not.
            db.exec(QStringLiteral("delete from QVTITLE where T3COMP = ? and T3TYPE = ? and T3CODE = 'Uni'"), {comp, type});
            db.exec(QStringLiteral("insert into QVTITLE (T3COMP, T3TYPE, T3CODE, T3NAME) values (?, ?, 'Uni', ?)"),
                    {comp, type, names[size_t(i)].left(10)});
        }
        run.commit();
    } catch (const DbError& e) {
        // The open table is read again after a failure too, so that it shows what the database
        // holds once the run was given up.
        if (t.isActive()) t.refresh();
        dialogs().error(QStringLiteral("The uniform names were not saved: ") + e.message());
        return false;
    }
    if (t.isActive()) t.refresh();
    h187settitles();
    return true;
}

} // namespace qv
