#pragma once
// The take-on sheets as the sub-record openers reach them: "Tqvexmaster" (the sheet of the
// employee in hand) and "Tqvblankmaster" (the blank form) in the screen registry. Such a screen
// shows no window of its own: run modally, it fills its sheet and sends it to the output of
// printmode, the preview going through the session's report viewer, and ends when that returns.
#include <QDialog>
#include <functional>

namespace qv {

class TakeOnPreview : public QDialog {
    Q_OBJECT
public:
    // `output` fills and sends out the sheet; true when it went out.
    TakeOnPreview(const QString& formName, std::function<bool()> output, QWidget* parent = nullptr);
    // Sends the sheet out; Accepted when it went out, else Rejected.
    int exec() override;
    bool wentOut() const { return wentOut_; }

private:
    std::function<bool()> output_;
    bool wentOut_ = false;
};

// Registers "Tqvexmaster" and "Tqvblankmaster" in the screen registry.
void installTakeOnSheets();

} // namespace qv
