#pragma once
// The keys every screen shares: Esc leaves, Enter moves to the next field, F1 shows the options,
// F5 previews, F8 writes Excel/CSV, F9 saves or runs, F10 writes PDF; on the reference-table
// screens F3 and F4 step to the next and previous row and F6 deletes. A screen creates one
// ScreenKeys for itself (it watches the screen and every widget in it, also those added later)
// and gives the actions it offers; a function key without an action goes on to the widget as
// before. Esc without an action of its own closes the screen (a dialog is rejected).
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace qv {

enum class ScreenKey { Leave, NextField, Options, Preview, Spreadsheet, Save, Pdf, Next, Prior, Delete };

// The shared meaning of a key (Qt::Key) pressed without Ctrl or Alt; none for other keys.
std::optional<ScreenKey> screenKeyOf(int key);

class ScreenKeys : public QObject {
public:
    explicit ScreenKeys(QWidget* screen);
    void on(ScreenKey key, std::function<void()> action);
    // Moves the focus from `from` to the next field of the screen that takes the focus.
    void nextField(QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    bool handle(ScreenKey key, QWidget* from);

    QPointer<QWidget> screen_;
    std::map<ScreenKey, std::function<void()>> actions_;
};

} // namespace qv
