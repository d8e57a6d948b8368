#pragma once
// The registry of screens that the main menu opens. Each menu item names its screen by class name
// ("Tqvqallb", "Tqveperreport", ...); the subsystem that builds a screen registers a factory for
// that name, without touching the menu. A screen that nobody has registered yet gives the fixed
// message kScreenNotBuilt and the menu item stays where it is.
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace qv {

// The message of an item whose screen is not part of this build yet.
inline const QString kScreenNotBuilt = QStringLiteral("This option is not available in this version of Quorin");

class ScreenRegistry {
public:
    using Factory = std::function<QDialog*(QWidget* parent)>;
    // Shows a created screen modally and returns its result; the default runs exec().
    using ModalRunner = std::function<int(QDialog*)>;
    // Opens a web page by its key (the menu's web items); the default opens the browser.
    using WebOpener = std::function<void(const QString& key)>;

    // Registers (or replaces) the factory of a screen class name. Names compare case-insensitively.
    void registerScreen(const QString& screenName, Factory factory);
    void unregisterScreen(const QString& screenName);
    bool has(const QString& screenName) const;
    // A new screen, or nullptr when none is registered under the name.
    QDialog* create(const QString& screenName, QWidget* parent) const;
    QStringList names() const;

    int runModal(QDialog* screen) const;
    void setModalRunner(ModalRunner runner) { runner_ = std::move(runner); }
    void openWeb(const QString& key) const;
    void setWebOpener(WebOpener opener) { web_ = std::move(opener); }
    // The address of a web page key, empty when unknown.
    static QString webAddress(const QString& key);

private:
    struct Entry {
        QString name;
        Factory factory;
    };
    std::vector<Entry> entries_;
    ModalRunner runner_;
    WebOpener web_;
};

// The registry of the program.
ScreenRegistry& screens();

// Registers a screen factory when constructed. Screens live in static libraries, whose object
// files the linker drops unless something refers to them; so register from an install function
// of the screen's folder that main() calls (a ScreenRegistration at namespace scope only works in
// an object file that is linked for another reason).
struct ScreenRegistration {
    ScreenRegistration(const QString& screenName, ScreenRegistry::Factory factory)
    {
        screens().registerScreen(screenName, std::move(factory));
    }
};

} // namespace qv
