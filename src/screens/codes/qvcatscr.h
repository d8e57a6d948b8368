#pragma once
// "Category Maintenance": the categories of the company's grades (QVCAT, one letter per grade) with
// their daily US$ basic rates for 0 to 6 days absent, and beside them what the rates come to for a
// month against the grade's minimum at the bank rate (codes/categoryrates.h). The categories of
// the grade chosen in the grade grid are listed and stepped through, the navigator walks those of
// every grade; a category still given to employees is not deleted.
#include "screens/codes/refscreen.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvcat : public RefScreen {
public:
    explicit Tqvcat(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    QVariantList parentKey() const override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void afterShow() override;
    void fieldLeft(QLineEdit* edit) override;

public:
    bool navigate(const QString& which) override;

private:
    void chooseGrade(const QString& grade);   // the grade read and its category shown
    void readGrade(const QString& grade);     // the grade's code, name, minimum and US$ portion
    void work();

    QLineEdit *edtcompany, *edtcompanyname, *edtgrade, *edtgdesc, *edtcat, *edtnewcat, *edtdesc;
    QLineEdit *edtminwage, *edtday0, *edtzwl0, *edtday1, *edtbank0, *edtday2, *edtmarket0, *edtday3;
    std::array<QLineEdit*, 7> amt_{}, av_{}, abs_{}, mav_{}, rtgs_{};   // by days absent
    std::array<QLabel*, 7> rowLabels_{};
    QTableWidget *dbggrade, *dbgcat;
    QLabel *lblcurrencyrate, *lblgreyrate;
    QPushButton *btnnew, *btnupdate, *btnnext, *btnprior, *btndelete, *btnexit;
    QString grade_;
    std::array<double, 7> rates_{};
    double gradeMin_ = 0, gradeUsd_ = 0;
    bool prepared_ = false;
    bool noNormalTimeTold_ = false;
};

} // namespace qv
