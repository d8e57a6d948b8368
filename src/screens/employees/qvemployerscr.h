#pragma once
// "Last / Next Employer" (Tqvemployer): the employer an employee came from and the one he went to,
// each with two address lines, on the personal screens' frame (closing asks no question: what
// was not saved is dropped). It walks the pay-master list (QVPMASTER, grid dbgpmaster): a step
// passes over, and removes, a pay-master row whose employee is not on file or is under another
// pay point; it always works on the list, never on one employee. "Employees by ID Number" (Tqvpid): the ID-number index of this
// company, holders of one ID on consecutive rows.
#include "screens/employees/personalframe.h"

class QTableWidget;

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
    void listFiltered() override;
    bool firstEmployee() override;
    bool stepList() override;
    bool singleEmployeeMode() const override { return false; }

private:
    void fillPayMasterGrid();
    void payMasterRowClicked(int row);

    QTableWidget* dbgpmaster = nullptr;
    bool listStarted_ = false;
};

class Tqvpid : public QDialog {
    Q_OBJECT
public:
    explicit Tqvpid(QWidget* parent = nullptr);
};

void installEmployerScreens();

} // namespace qv
