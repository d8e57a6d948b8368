#pragma once
// "Allowance Code Maintenance": the company's allowance codes (QVALLOW) 1-99 and 121-180 on the
// shared reference-table shape. New codes 21-80 and 121-180; codes 21-80 may be deleted while
// nothing uses them. The currency setting keeps its stored letter unless the operator changes
// it, and a change that would move amounts of an updated period is refused.
#include "codes/allowcodesave.h"
#include "screens/codes/refscreen.h"

#include <QHash>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

// The currency box: the word shown for a stored letter, and a word's letter.
QString allowUsdWord(const QString& letter, const QString& type, const QString& p7flag122);
QString allowUsdLetter(const QString& word);
// The currency box's next word on a double-click, and the word a typed or chosen text becomes.
// `zwgWords`: the box offers "ZWG", "US$" (and "Both"), else "Yes", "No" (and "Just US$").
QString allowUsdStepped(const QString& word, const QString& type, bool zwgWords);
QString allowUsdTyped(const QString& word, const QString& type, bool zwgWords);

class Tqvearn : public RefScreen {
public:
    explicit Tqvearn(QWidget* parent = nullptr);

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
    void onActivate() override;
    void fieldLeft(QLineEdit* edit) override;
    void fieldEntered(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    AllowanceRow fromScreen() const;
    void applyType();
    QString typeLetter() const;       // the type box's letter (the stored one while the box knows none)
    bool zwgWords() const;            // the currency box offers "ZWG" and "US$"
    bool clearedEachPeriod() const;   // the type is cleared every period and never regular
    void clearRule();                 // ... shown in the Clear and Regular boxes
    void usdChanged();
    bool rateValid();
    bool percentLeft();     // the 2019 percentage box left: false when its text was refused
    void applyPercent();    // the 2019 percentage box shown while the currency box reads "Yes"
    bool backPayValid();
    void makeSystemRows();
    bool typeChangeAllowed();
    void showField(QWidget* field, bool shown);   // the field with its label
    bool leaveTypeRule() const;                    // the leave-type controls are shown
    bool lookUpLeaveType();                        // the box's type on file: its description shown
    void leaveTypeChosen(int row);                 // a row of the leave-type grid clicked

    QLineEdit *edtcompany, *edtcompanyname, *edtearning, *edtallow, *edtdesc, *edtshort, *edtrate, *edtbackpayallow,
        *edtnstpcent;
    QComboBox *cmbtype, *cmbreg, *cmbclear, *cmbnstflag, *cmbuseforrate, *cmbgrossup, *cmbnecallowflag, *cmballxmas,
        *cmbbentype, *cmbgraderate, *cmblvetype;
    QLineEdit *edtbackpaydesc, *edtlvedesc;
    QTableWidget *dbgallow, *dbglvetype;
    QPushButton *btntakeon, *btnupdate, *btndelete, *btnexit;
    AllowanceRow shown_;          // the row as read (settings the screen does not edit are kept)
    QString usdStored_;           // the stored currency letter of the row shown
    QString usdLetter_;           // the letter the box now stands for
    double rateValue_ = 0;        // the last accepted rate
    double pcentValue_ = 0;       // the percentage paid in US$ (tax year 2019), as stored or accepted
    QString pcentEntry_;          // the percentage box's text on entry
    bool usdTouched_ = false;     // the operator changed the currency box
    bool filling_ = false;        // the currency box's words are being rebuilt
    bool systemRowsMade_ = false; // the built-in codes and the "LE" leave type, once per opening
    QHash<QString, QString> leaveTypes_;   // this company's leave types and their descriptions
};

} // namespace qv
