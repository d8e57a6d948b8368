#pragma once
// The screens of a company's four automatic codes, each with a default amount, kept in one
// settings row: "Automatic Allowances" (QVPARAM, with the housing and transport bases) and
// "Automatic Deductions" (QVQUEST). The codes are chosen from a grid of the company's codes.
#include "codes/autoallowances.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class ScreenKeys;

// What differs between the automatic-code screens.
struct AutoSlotLayout {
    QString objectName, title;
    QString boxPrefix, amountPrefix, slotCaption;   // "cmballow", "edtallamt", "Allowance "
    QString gridName;         // the list of codes that may be chosen: "dbgallow"
    QString gridSql;          // code, description, type of the codes that may be chosen; "?" the company
    QString loadSql;          // the four codes then the four amounts of the settings row; "?" the company
    QString descSql;          // description and type of one code: "?" the company, "?" the code
    std::function<bool(const QString& type)> noAmount;       // a code of this type has no amount
    std::function<QString(int code)> refusal;                 // a code that may not be chosen: message
    // A slot keeps its code and amount on the screen while its box reads "No" (until the save
    // writes 0), and a slot at "Yes" without a code shows its amount.
    bool offSlotKeepsCode = false;
    std::function<bool(const QString& comp, const AutoSlots& autos)> write;   // false: no settings row
};

class AutoSlotScreen : public QDialog {
public:
    AutoSlotScreen(AutoSlotLayout layout, QWidget* parent);
    bool save();
    void chooseSlot(int slot);         // a click on a slot's code or description edit
    void chooseRow(int row);           // a click on a row of the allowance grid

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QTableWidget* grid() const { return grid_; }

private:
    struct Slot {
        QComboBox* box;
        QLineEdit *code, *desc, *amount;
    };
    void load();
    void fillGrid();
    void slotRule(int slot);
    bool amountLeft(int slot);

    AutoSlotLayout layout_;
    std::array<Slot, 4> slots_{};
    AutoSlots values_{};
    QTableWidget* grid_ = nullptr;
    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr;
    QPushButton *btnupdate = nullptr, *btnexit = nullptr;
    ScreenKeys* keys_ = nullptr;
    int current_ = 0;
    bool loaded_ = false;
};

// "Automatic Allowances": codes 1-90 and 94 of types T, B, N and D; a "Rate per Days" allowance
// has no default amount; the company's category allowance may not be chosen. The housing and
// transport bases are kept (an unknown letter becomes "C").
class Tqvparam : public AutoSlotScreen {
public:
    explicit Tqvparam(QWidget* parent = nullptr);
};

// "Automatic Deductions": the company's deduction codes below 500, in its QVQUEST settings row.
class Tqvautodedn : public AutoSlotScreen {
public:
    explicit Tqvautodedn(QWidget* parent = nullptr);
};

} // namespace qv
