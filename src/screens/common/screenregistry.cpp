// The registry of screens opened by the main menu.
#include "screens/common/screenregistry.h"
#include "screens/common/screenfit.h"

#include "screens/common/imagebuttons.h"

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <algorithm>

namespace qv {

namespace {

// webAddress reads both texts as Latin-1, so entries must stay within that character set.
struct WebPage {
    const char* key;
    const char* address;
};

// Web pages opened from the menu.
const WebPage kWebPages[] = {
    {"nssaportal", "https://www.nssa.org.zw/"},
    {"nssaforms", "https://www.nssa.org.zw/downloads/"},
    {"zimranonfds", "https://www.zimra.co.zw/"},
    {"zimranotices", "https://www.zimra.co.zw/public-notices"},
    {"zimraitf16", "https://www.zimra.co.zw/downloads"},
    {"agriccontracts", "https://www.quorin.co.zw/agriculture"},
    {"cimas", "https://www.cimas.co.zw/packages/all"},
    // Useful Websites.
    {"sitenssa", "https://www.nssa.org.zw/"},
    {"sitemaker", "https://www.quorin.co.zw/"},
    {"sitezimrainfo", "https://www.zimra.co.zw/domestic-taxes/income-tax"},
    {"sitesearch", "https://www.google.com/"},
    {"sitecimas", "https://www.cimas.co.zw/"},
    {"siteitf16", "https://www.zimra.co.zw/downloads/category/11-paye?download=ITF16-file-format.pdf"},
    {"siteclientmanager", "https://www.quorin.co.zw/clientmanager"},
    {"sitemanpower", "https://www.zimdef.org.zw/"},
    {"sitequarterlystats", "https://www.zimstat.co.zw/quarterly-digest-of-statistics/"},
    {"sitenssacontributions", "https://www.nssa.org.zw/employer-contributions/"},
    {"sitezimra", "https://www.zimra.co.zw/"},
    {"sitetutorial", "https://www.quorin.co.zw/tutorials"},
};

} // namespace

// Keeps at most one entry per name, whatever its case. A second registration swaps the factory in
// place, so the entry keeps its position and the spelling first given: after "Tqvqallb",
// registering "TQVQALLB" changes only what create() builds.
void ScreenRegistry::registerScreen(const QString& screenName, Factory factory)
{
    for (Entry& e : entries_) {
        if (e.name.compare(screenName, Qt::CaseInsensitive) == 0) {
            e.factory = std::move(factory);
            return;
        }
    }
    entries_.push_back({screenName, std::move(factory)});
}

// Removes the whole entry, name included; a name that is not there leaves the list as it was.
void ScreenRegistry::unregisterScreen(const QString& screenName)
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.name.compare(screenName, Qt::CaseInsensitive) == 0; }),
                   entries_.end());
}

// An entry with an empty factory counts as absent. create() applies the same test, so true here
// means create() has a factory to call.
bool ScreenRegistry::has(const QString& screenName) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.name.compare(screenName, Qt::CaseInsensitive) == 0 && e.factory; });
}

// Applies the image-button and display-fit steps to the new screen here, so a factory need not do
// either itself.
QDialog* ScreenRegistry::create(const QString& screenName, QWidget* parent) const
{
    for (const Entry& e : entries_) {
        if (e.name.compare(screenName, Qt::CaseInsensitive) == 0 && e.factory) {
            QDialog* screen = e.factory(parent);
            dressImageButtons(screen);
            fitToDisplay(screen);
            return screen;
        }
    }
    return nullptr;
}

QStringList ScreenRegistry::names() const
{
    QStringList n;
    for (const Entry& e : entries_) n << e.name;
    return n;
}

int ScreenRegistry::runModal(QDialog* screen) const
{
    if (runner_)
        return runner_(screen);
    return screen->exec();
}

// Matches the key exactly, case included, unlike the screen names above.
QString ScreenRegistry::webAddress(const QString& key)
{
    for (const WebPage& p : kWebPages) {
        if (key == QLatin1String(p.key))
            return QString::fromLatin1(p.address);
    }
    return QString();
}

// An opener that was set receives the bare key, even one the table lacks, and no browser is
// started here. Without an opener, an unknown key gives an empty address and nothing is opened.
void ScreenRegistry::openWeb(const QString& key) const
{
    if (web_) {
        web_(key);
        return;
    }
    const QString address = webAddress(key);
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

// The static is built on the first call, so a ScreenRegistration that runs during static
// initialisation in another object file finds the registry ready.
ScreenRegistry& screens()
{
    static ScreenRegistry registry;
    return registry;
}

} // namespace qv
