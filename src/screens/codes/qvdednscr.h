#pragma once
// "Deduction Code Maintenance": the company's deduction codes (QVDEDN) 1-94 (but 85, 87, 89),
// 124, 125 and 141-190 on the shared reference-table shape. New codes 1-20 (when missing), 21-80
// and 141-180; codes 21-80 may be deleted while nothing uses them. Clear, the type and the
// currency setting keep their stored letters unless the operator changes them.
#include "codes/dedncodesave.h"
#include "screens/codes/refscreen.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

// The currency box of deductions: the word of a stored letter, and a word's letter.
QString dednUsdWord(const QString& letter, int code, const QString& p7flag122);
QString dednUsdLetter(const QString& word);

class Tqvdedn : public RefScreen {
public:
    explicit Tqvdedn(QWidget* parent = nullptr);

protected:
    void openTables() override;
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
    void fieldLeft(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    DeductionRow fromScreen() const;
    QStringList typeWords() const;
    void applyRules();
    void usdChanged();
    bool percentValid();
    // A back-pay code box's code (empty or 0: none) is another deduction of 1-80; else the
    // message, `previous` back in the box and the focus kept there.
    bool backPayValid(QLineEdit* code, QLineEdit* desc, const QString& previous);
    void backPayLeft(QLineEdit* code, QLineEdit* desc, bool usd);
    void makeSystemRows();

    QLineEdit *edtcompany, *edtcompanyname, *edtdeduct, *edtdedn, *edtdesc, *edtshort, *edtpercent, *edtbackpaydedn,
        *edtbackpaydesc, *edtusdbackdedn, *edtusddesc;
    QComboBox *cmbtype, *cmbclear, *cmbweek, *cmbmend, *cmbnstflag;
    QComboBox* timingBox() const;   // cmbweek for weekly pay, cmbmend for other frequencies but monthly
    QTableWidget* dbgdedn;
    QPushButton *btntakeon, *btnupdate, *btndelete, *btnexit;
    DeductionRow shown_;
    QString clearWordShown_, timingShown_, typeShown_;   // the boxes as the row was shown
    QString usdStored_, usdLetter_;
    double percentValue_ = 0;
    bool usdTouched_ = false;
    bool filling_ = false;
    bool systemRowsMade_ = false;
    QLineEdit* emptiedByClick_ = nullptr;   // the back-pay box a click emptied, until it is left
    QString changedBeforeClick_;            // the change mark as it was before that click
};

} // namespace qv
