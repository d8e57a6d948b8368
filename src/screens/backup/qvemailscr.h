#pragma once
// "Email Settings" (Tqvemail): the e-mail screen, opened in its mode (ctx().reportno) from the
// Set Up Files and Reports > Email items and the main menu's e-mail buttons.
//
// So far it holds the recipient list and the originator: the recipient combo filled from the
// support staff list (h200emailguys, h203loadguys; entry 6 chosen, its address shown) and the
// originator combo, whose choice becomes the sender's name that closes every payslip e-mail of
// this run of the program (mailvars().emailoriginator). The settings panels, the contact details
// and the sends of the modes are not built yet: the screen says so.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

// The recipient list (mailvars().guynames / guyaddresses, entries 1 to guycount) into `combo`:
// the names in order, entry `entry` shown, its address written into `addressBox` (when given),
// mailvars().emailtoname := its name, the drop-down count guycount.
void h203loadguys(QComboBox& combo, int entry, QLineEdit* addressBox);

// The originator's name of an originator choice: entries 1 to 7 of the recipient list their own
// name, a later entry (such as "Operator") the company's contact person, a text not in the list
// entry 1's name (`*shown` receives the combo text it turns into).
QString originatorName(const QString& choice, const QString& contact, QString* shown = nullptr);

class Tqvemail : public QDialog {
    Q_OBJECT
public:
    explicit Tqvemail(QWidget* parent = nullptr);

    void cmbrecipientChange();
    void cmbrecipientDblClick();
    void cmboriginChange();
    int mode() const { return mode_; }

    QLineEdit *edtcompany, *edtcompanyname, *edtrecipient, *edtorigin;
    QComboBox *cmbrecipient, *cmborigin;
    QLabel* lblnotbuilt;
    QPushButton* btnexit;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int mode_ = 0;
    bool filling_ = false;
};

} // namespace qv
