#pragma once
// "Personal Details" (Tqvpdetails, the sundry personal information): employment type, skill,
// marital status, spouse, children, the name the tax authority holds, postal address, comment,
// home language and next of kin, with the photo and the scanned ID, passport and licence, on the
// personal screens' frame. The save is saveSundryDetails (employees/personaldetails.h).
#include "screens/employees/personalframe.h"

namespace qv {

class Tqvpdetails : public PersonalFrame {
    Q_OBJECT
public:
    explicit Tqvpdetails(QWidget* parent = nullptr);

protected:
    void openTables() override;
    void showFields() override;
    bool writeFields() override;
    void closeTables() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

void installPersonalDetailsScreen();

} // namespace qv
