#include "app/qvfixcorruptionscr.h"

#include "common/context.h"
#include "db/fixcorruption.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

namespace qv {

TqvfixCorruption::TqvfixCorruption(Tqvdtm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("qvfixCorruption"));
    setWindowTitle(QStringLiteral("Fix Corrupt Database"));
    auto* form = new QFormLayout(this);
    edtcompany = new QLineEdit(this);
    edtcompany->setObjectName(QStringLiteral("edtcompany"));
    edtcompany->setReadOnly(true);
    edtcompanyname = new QLineEdit(this);
    edtcompanyname->setObjectName(QStringLiteral("edtcompanyname"));
    edtcompanyname->setReadOnly(true);
    form->addRow(edtcompany);
    form->addRow(edtcompanyname);
}

void TqvfixCorruption::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs once the screen is on view, as it did on activation. The screen has nothing to show
    // of its own: after No it closes as after a run, back to the menu.
    QTimer::singleShot(0, this, [this] {
        if (FormActivate())
            accept();
        else
            reject();
    });
}

bool TqvfixCorruption::FormActivate()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to run this database validation?"))) return false;
    Context& c = ctx();
    // The company's own file: the one the data module is connected to.
    QString file = dm_.ibquorin.databaseName();
    if (file.isEmpty()) file = c.dbfile;
    c.dbfile = file;
    QString host, path;
    Database::splitName(file, host, path);
    try {
        dm_.ibquorin.close();
        if (!host.isEmpty()) {
            dialogs().message(QStringLiteral("Error during database repair: the database is on the server %1; "
                                             "run the validation on the server itself")
                                  .arg(host));
        } else {
            FixResult r = f01FixDatabase(path);
            dialogs().message(r.message);
        }
    } catch (const std::exception& e) {
        dialogs().message(QStringLiteral("error fixing database: ") + QString::fromUtf8(e.what()));
    }
    try {
        dm_.ibquorin.open();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    return true;
}

} // namespace qv
