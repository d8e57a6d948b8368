#pragma once
// "Last / Next Employer" (Tqvemployer): the employer an employee came from and the one he went to,
// each with two address lines, on the personal screens' frame (closing asks no question: what
// was not saved is dropped). "Employees by ID Number" (Tqvpid): the ID-number index of this
// company, holders of one ID on consecutive rows.
#include "screens/employees/personalframe.h"

namespace qv {

class Tqvemployer : public PersonalFrame {
    Q_OBJECT
public:
    explicit Tqvemployer(QWidget* parent = nullptr);

protected:
    void openTables() override;
    void showFields() override;
    bool writeFields() override;
    void closeTables() override;
    bool askOnClose() const override { return false; }
};

class Tqvpid : public QDialog {
    Q_OBJECT
public:
    explicit Tqvpid(QWidget* parent = nullptr);
};

void installEmployerScreens();

} // namespace qv
