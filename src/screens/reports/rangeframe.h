#pragma once
// What the range and folder dialogs share: they open maximised and show the company code and name
// and the status boxes "Current Tax Year", "Updates This Year", "Pay Period", "Pay Days Left" and
// "Pay Date" in read-only boxes; their boxes take backcolour; their grids are hidden until a
// choice is asked for; Esc leaves and Enter moves to the next field. A dialog works on the shared
// range values only: it takes no arguments and returns nothing but whether a choice closed it.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;

namespace qv {

class ScreenKeys;

class RangeFrame : public QDialog {
    Q_OBJECT
public:
    // False until a choice closes the dialog; Esc and the exit button leave it false.
    bool choiceMade() const { return choicemade_; }

protected:
    RangeFrame(const QString& objectName, const QString& caption, QWidget* parent);

    // Runs once, when the dialog is first shown.
    virtual void FormActivate() = 0;
    // Closes the dialog after a choice, or without one. While the dialog is being shown the close
    // waits for the event loop (a dialog cannot end before its modal loop has begun).
    void closeWithChoice();
    void closeWithoutChoice();
    bool closing() const { return closing_; }

    // Company and status boxes: the company record of the context, the pay date and the period
    // figures (n171rhsdate).
    void showCompanyAndStatus();

    // A list of whole rows the operator picks one from (makeGrid), hidden until asked for.
    QTableWidget* grid(const QString& name, const QStringList& headings);
    // Gives an edit the background colour of the context.
    void colourBox(QWidget* box);

    QVBoxLayout* body = nullptr;
    ScreenKeys* keys = nullptr;
    QLineEdit *edtcompany, *edtcompanyname;
    QLineEdit *edttaxyear, *edtupdates, *edtpayperiod, *edtdaysleft, *edtpaydate;

    void showEvent(QShowEvent* e) override;

private:
    void closeDialog(int result);
    bool activated_ = false;
    bool activating_ = false;
    bool choicemade_ = false;
    bool closing_ = false;
};

// The row of a grid whose first-column text (or the column given) equals `key`; -1 when none.
int findGridRow(const QTableWidget* grid, const QString& key, int column = 0);
// The text of a grid cell; empty when there is none.
QString gridText(const QTableWidget* grid, int row, int column);

} // namespace qv
