#pragma once
// Secrets kept out of the database and out of quorin.ini: the operating system's keyring (through
// QtKeychain), behind a small interface so that tests keep them in memory. A secret is named by a
// key such as "ABC/mail" (the company code and what the secret is for).
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace qv {

class Keyring {
public:
    virtual ~Keyring() = default;
    // False when the keyring refused (the reason in `error`).
    virtual bool store(const QString& key, const QString& secret, QString* error = nullptr) = 0;
    // The secret, or nothing when none is kept under the key (or the keyring cannot be read).
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual bool remove(const QString& key, QString* error = nullptr) = 0;
};

// The operating system's keyring, under the service name "Quorin Payroll".
class SystemKeyring : public Keyring {
public:
    bool store(const QString& key, const QString& secret, QString* error = nullptr) override;
    std::optional<QString> read(const QString& key) override;
    bool remove(const QString& key, QString* error = nullptr) override;
};

// Kept in memory only (tests).
class MemoryKeyring : public Keyring {
public:
    bool store(const QString& key, const QString& secret, QString* = nullptr) override
    {
        secrets_[key] = secret;
        return true;
    }
    std::optional<QString> read(const QString& key) override
    {
        const auto it = secrets_.constFind(key);
        if (it == secrets_.constEnd())
            return std::nullopt;
        return *it;
    }
    bool remove(const QString& key, QString* = nullptr) override
    {
        secrets_.remove(key);
        return true;
    }
    const QHash<QString, QString>& all() const { return secrets_; }

private:
    QHash<QString, QString> secrets_;
};

// The keyring in use (the system's unless one was set); setKeyring returns the previous one.
Keyring& keyring();
std::unique_ptr<Keyring> setKeyring(std::unique_ptr<Keyring> k);

// The key of a company's secret.
QString companySecretKey(const QString& comp, const QString& what);

} // namespace qv
