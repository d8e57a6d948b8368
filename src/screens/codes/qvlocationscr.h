#pragma once
// "Fingerprint Locations": the company's fingerprint and clocking locations (QVLOCATION) on the
// shared reference-table shape (refscreen.h): a three-character code, its name, the normal
// clock-in and clock-out times ("HH:mm:ss", or empty when none is set) and the margin in minutes
// (0 to 60) allowed for clocking in or out.
#include "screens/codes/refscreen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvlocation : public RefScreen {
public:
    explicit Tqvlocation(QWidget* parent = nullptr);

protected:
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    void writeRow(Table& t) override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void onActivate() override;
    void fieldLeft(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit *edtcompany, *edtcompanyname, *edtlocation, *edtplace, *edtplacedesc, *dtpclockin, *dtpclockout, *edtmargin;
    QTableWidget* dbglocation;
    QPushButton *btnnew, *btnupdate, *btndelete, *btnexit;
    QString marginOnEntry_, clockOnEntry_;
};

} // namespace qv
