#pragma once
// Allowance and Deduction Generation (Tqvadgen): one option of the options table applied to every
// selected employee of the company. The screen gathers the option, the employees' pay point,
// grade and method and the option's value; the run is runAdgen (input/adgen.h).
#include "input/adgen.h"

#include <QDialog>
#include <QMap>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qv {

class Progress;

class Tqvadgen : public QDialog {
public:
    explicit Tqvadgen(QWidget* parent = nullptr);

    int option() const { return genoption_; }
    void chooseOption(int number);             // a radio button's click
    void generate();                           // btngen or F9

private:
    void FormActivate();
    void fillLists();                          // the code, pay-point, grade, council and bank lists
    void arrange();                            // shows what the option needs
    void cmbadExit();
    void fillList(QTableWidget* grid, const QString& sql, const QVariantList& binds);
    void takeRow(QTableWidget* grid, int row);
    void edtamtExit();
    void showProgress();
    AdgenRequest request() const;
    QString methodLetter(const QString& text) const;

    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* radios_ = nullptr;
    QMap<int, QRadioButton*> rdb_;
    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr;
    QLabel *lblad = nullptr, *lblamt = nullptr, *lblround = nullptr, *lblminwage = nullptr, *lblfcode = nullptr;
    QComboBox *cmbad = nullptr, *cmbround = nullptr, *cmballppts = nullptr, *cmballgrades = nullptr,
              *cmballmethods = nullptr, *cmbspmethod = nullptr, *cmbpmethod = nullptr, *cmbminwage = nullptr,
              *cmbusd = nullptr;
    QLineEdit *edtamt = nullptr, *edtcode = nullptr, *edtdesc = nullptr, *edtdedn = nullptr, *edtddesc = nullptr,
              *edtfcode = nullptr, *edtfdesc = nullptr, *edtppt = nullptr, *edtpdesc = nullptr, *edtgrade = nullptr,
              *edtgdesc = nullptr, *edttograde = nullptr, *edtgdesc2 = nullptr;
    QDateEdit* dtppaydate = nullptr;
    QTableWidget *dbgallow = nullptr, *dbgdedn = nullptr, *dbgppt = nullptr, *dbggrade = nullptr, *dbgnec = nullptr,
                 *dbgbank = nullptr, *dbgbranch = nullptr;
    QLineEdit *edtstarttime = nullptr, *edtcurrenttime = nullptr, *edtytdemp = nullptr, *edtytd = nullptr,
              *edtnumber = nullptr, *edtname = nullptr;
    QPushButton *btngen = nullptr, *btnexit = nullptr;
    Progress* progress_ = nullptr;

    int genoption_ = 1;
    bool allowance_ = true;          // adletter "A"
    int createcode_ = 0, basecode_ = 0;
    double typedamount_ = 0;
    QString kindletter_ = QStringLiteral("B");   // which code a list click fills: "B" create, "A"/"D" base
    bool toGradeNext_ = false;       // option 23: a grade click fills the to grade
    QString council_;
    int bank_ = 0, branch_ = 0;
};

} // namespace qv
