#pragma once
// "Personal Numbers": an employee's ID and TIN numbers, NSSA, NEC, pension and medical-aid numbers,
// spouse's ID and cell, passport, licence, policy and life-insurance numbers, telephones, e-mail
// addresses, citizenship and residence, one employee at a time on the personal screens' frame.
// A typed ID is checked against the ID index when its box is left (or before F3, F4 or F9 act
// while it has the focus); the save is savePersonalNumbers (employees/personalnumbers.h).
#include "screens/employees/personalframe.h"

namespace qv {

class Tqvpnumbers : public PersonalFrame {
    Q_OBJECT
public:
    explicit Tqvpnumbers(QWidget* parent = nullptr);

protected:
    void openTables() override;
    void showFields() override;
    bool saveCheck() override;
    bool writeFields() override;
    void closeTables() override;
    bool checkFocusedBox() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void idExit();
    QString shownId_;   // the ID when the employee was shown
};

void installPersonalNumbersScreen();

} // namespace qv
