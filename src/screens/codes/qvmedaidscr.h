#pragma once
// "Medical Aid Societies": the company's medical-aid societies (QVMEDAID; three-character codes
// kept as typed) on the shared reference-table shape (refscreen.h): name, telephone number and
// whether the society is paid in US$. Enquiry-only operators look but do not change. The society
// "CIM" and societies still named by this company's employees are not deleted; a deleted
// society's schemes stay. A save that changes the US$ flag marks the period's pay not generated.
#include "screens/codes/refscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvmedaid : public RefScreen {
public:
    explicit Tqvmedaid(QWidget* parent = nullptr);

protected:
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    void writeRow(Table& t) override;
    void writeOther(const QString& key) override;
    void rowSaved(const QString& key) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void newKeyAccepted(const QString& key) override;
    void onActivate() override;
    void afterShow() override;
    void reject() override;

private:
    QLineEdit *edtcompany, *edtcompanyname, *edtmedicalaid, *edtmedaid, *edtname, *edtphone;
    QComboBox* cmbnstflag;
    QLabel* lblnstflag;
    QTableWidget* dbgmedaid;
    QPushButton *btntakeon, *btnupdate, *btndelete, *btnexit;
    bool usdChanged_ = false;   // the save being written changes the society's US$ flag
};

} // namespace qv
