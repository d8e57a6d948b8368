#pragma once
// "Medical Aid Schemes": the schemes of each of the company's medical-aid societies (QVMSCHEME,
// one-character scheme codes kept as typed) on the shared reference-table shape (refscreen.h),
// the society chosen in its own grid. A scheme carries the employee's and the company's monthly
// contribution for the member, the spouse, each child and each other dependant, the society's
// code of the scheme and whether it is paid in US$. Every save marks the period's pay not
// generated, in the save's own transaction. Schemes still named by this company's employees are
// not deleted. Enquiry-only operators look but do not change.
#include "screens/codes/refscreen.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvmscheme : public RefScreen {
public:
    explicit Tqvmscheme(QWidget* parent = nullptr);

    // A society of the company chosen (its grid, its navigator): the save question, then the
    // society with its first scheme. False when the screen stays where it is.
    bool chooseSociety(const QString& code);

protected:
    QVariantList parentKey() const override;
    void openTables() override;
    void closeTables() override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    void writeOther(const QString& key) override;
    void rowSaved(const QString& key) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void newKeyAccepted(const QString& key) override;
    void onActivate() override;
    void afterShow() override;
    void afterDelete() override;
    void fieldLeft(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QStringList societies() const;        // the company's society codes, in order
    void showSociety(const QString& code);
    void fillSocieties();
    void stepSociety(int how);            // 0 first, 1 prior, 2 next, 3 last
    void stepScheme(int how);
    // Row 0..3 (member, spouse, children, dependants): the two amounts shown again to the cent and
    // their total; a text that is not a number is refused and the amount before comes back.
    void recompute(int row);
    QString medCode() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtmedaid, *edtmeddesc, *edtscheme, *edtmscheme, *edtdesc, *edtmedcode;
    std::array<QLineEdit*, 4> employee_{}, company_{}, total_{};
    std::array<QString, 4> employeeShown_{}, companyShown_{};
    QComboBox* cmbnostra;
    QLabel* lblnostra;
    QTableWidget *dbgmedaid, *dbgscheme;
    QPushButton *btnnew, *btnupdate, *btndelete, *btnexit;
    QString society_;                     // the society shown, as stored
    Table* master_ = nullptr;             // the scheme table's master link, given back on closing
    QString masterFields_;
};

} // namespace qv
