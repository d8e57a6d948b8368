#pragma once
// "Automatic Allowances": the company's four nominated allowances with their default amounts and
// its housing and transport bases, one QVPARAM row. The allowances are chosen from a grid of the
// company's codes 1-90 and 94 of types T, B, N and D.
#include "codes/autoallowances.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class ScreenKeys;

class Tqvparam : public QDialog {
public:
    explicit Tqvparam(QWidget* parent = nullptr);
    bool save();
    void chooseSlot(int slot);         // a click on a slot's code or description edit
    void chooseRow(int row);           // a click on a row of the allowance grid

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Slot {
        QComboBox* box;
        QLineEdit *code, *desc, *amount;
    };
    void load();
    void fillGrid();
    void slotRule(int slot);
    bool amountLeft(int slot);

    std::array<Slot, 4> slots_{};
    AutoSlots values_{};
    QTableWidget* dbgallow = nullptr;
    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr;
    QComboBox *cmbhousing = nullptr, *cmbtransport = nullptr;
    QPushButton *btnupdate = nullptr, *btnexit = nullptr;
    ScreenKeys* keys_ = nullptr;
    QString housing_ = QStringLiteral("C"), transport_ = QStringLiteral("C");
    int current_ = 0;
    bool loaded_ = false;
};

} // namespace qv
