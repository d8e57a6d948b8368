#pragma once
// "EMail Settings": the walkthrough that shows, step by step, where a desktop mail client keeps
// the outgoing-mail settings (server, port, user name, encrypted connection) that the program's
// own e-mail settings need. Six drawings (Image1 .. Image6), each naming the menu or field of its
// step, are shown one at a time under an OK/Cancel box with the step's text; Cancel (or closing
// the box) ends the walkthrough. Offered from the company contact details and the e-mail settings
// screens, which open it by its registered name "Tqvehelp".
#include <QDialog>
#include <QString>

class QLabel;

namespace qv {

class Tqvehelp : public QDialog {
    Q_OBJECT
public:
    explicit Tqvehelp(QWidget* parent = nullptr);

    QLabel *Image1, *Image2, *Image3, *Image4, *Image5, *Image6;
    QLabel* image(int step) const;   // 1 .. 6
    // The step whose drawing is shown (0 none).
    int shownStep() const;

    // Opened from the registry: the walkthrough runs once the form is shown and closes it.
    void setRunsWhenShown(bool on) { runsWhenShown_ = on; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool runsWhenShown_ = false;
    bool ran_ = false;
};

// The step answer flag: "Y" after OK at the last step shown, else "N".
QString& emailStepAnswer();

// One step: the flag "N"; `hide` hidden and `show` shown at the form's top left; `text` in an
// OK/Cancel box; the flag "Y" on OK.
void showemailstep(Tqvehelp& form, QLabel* hide, QLabel* show, const QString& text);
// The steps in order on a shown form; each after the first only when the one before was
// answered OK.
void runemailsteps(Tqvehelp& form);
// The whole walkthrough: the form created, shown maximised (not modally), the steps, and the
// form freed however the steps end.
void showemailhelp();

// The texts of the six steps.
QString emailStepText(int step);

} // namespace qv
