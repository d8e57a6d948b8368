// The keyring: QtKeychain's jobs, waited for in a local event loop (they answer through signals).
#include "platform/keyring.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace qv {

namespace {

const QString kService = QStringLiteral("Quorin Payroll");

std::unique_ptr<Keyring>& slot()
{
    // Empty means that no keyring has been chosen yet.
    static std::unique_ptr<Keyring> k;
    return k;
}

// Runs the job to its end; true when it finished without an error.
bool run(QKeychain::Job& job, QString* error)
{
    // The jobs live on the caller's stack, so they must not delete themselves when finished.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input is held back while waiting, so a second click cannot start the same action again;
    // other events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.error() != QKeychain::NoError) {
        if (error)
            *error = job.errorString();
        return false;
    }
    return true;
}

} // namespace

bool SystemKeyring::store(const QString& key, const QString& secret, QString* error)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return run(job, error);
}

std::optional<QString> SystemKeyring::read(const QString& key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    if (!run(job, nullptr))
        return std::nullopt;
    return job.textData();
}

bool SystemKeyring::remove(const QString& key, QString* error)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    // An entry that was not there counts as removed.
    return run(job, error) || job.error() == QKeychain::EntryNotFound;
}

Keyring& keyring()
{
    std::unique_ptr<Keyring>& k = slot();
    // Made on first use, so after setKeyring(nullptr) the system's keyring comes back.
    if (!k)
        k = std::make_unique<SystemKeyring>();
    return *k;
}

std::unique_ptr<Keyring> setKeyring(std::unique_ptr<Keyring> k)
{
    // The old keyring passes to the caller; references taken from keyring() stay valid only as
    // long as the caller keeps it.
    std::unique_ptr<Keyring> previous = std::move(slot());
    slot() = std::move(k);
    return previous;
}

// Only the company code is trimmed: " ABC " and "mail" give "ABC/mail".
QString companySecretKey(const QString& comp, const QString& what) { return comp.trimmed() + QLatin1Char('/') + what; }

} // namespace qv
