#pragma once
// "Bank Transfer Layouts": the company's transfer layouts (numbers above 1000, payments/
// transferlayouts.h) listed and edited: name, bank, and for each of fifteen positions a field kind
// and a width. Opening writes the standard layout 1001 afresh and any standard layout 1002 to
// 1012 the company lacks. Standard layouts can be reset to their definition; user layouts (above
// 1020) can be deleted. Each write is one transaction.
#include "payments/transferlayouts.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class ScreenKeys;

// The kind of a field box's text: one of the offered names (kinds 0 to 28), else 0 ("Blank").
int offeredFieldKind(const QString& text);
// The field box's next entry on a double-click: kind 28 steps back to 0.
QString nextFieldKindText(const QString& text);
// The bank box's next entry on a double-click: after "Other" back to "AgriBank".
QString nextLayoutBankText(const QString& text);

class Tqvetransfer : public QDialog {
public:
    explicit Tqvetransfer(QWidget* parent = nullptr);

    bool save();                  // btnupdate, the update image
    bool reset();                 // btnreset
    bool deleteLayout();          // the delete image, F6
    bool chooseLayout(int number);  // a grid row clicked
    void numberLeft();            // leaving edtrepno
    int shownNumber() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;
    // Leaving (Esc, Exit, F9): the definitions' component is closed with its list filter off.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void activate();
    void fillList();
    void showLayout(const TransferLayout& l);
    void showNone();
    void clearPositions();
    bool askSave();
    void widthLeft(int position);
    void markChanged() { changed_ = true; }

    QLineEdit *edtcompany, *edtcompanyname, *edtrepno, *edtname;
    QComboBox* cmbbank;
    std::array<QComboBox*, kLayoutPositions> cmbfield{};
    std::array<QLineEdit*, kLayoutPositions> Edtwidth{};
    QTableWidget* dbgreport;
    QPushButton *btnupdate, *btnreset, *imgdelete, *btnexit;
    ScreenKeys* keys_ = nullptr;
    TransferLayout layout_;       // the layout shown, as read
    int shown_ = 0;               // its number (0 none)
    bool changed_ = false;
    bool activated_ = false;
    bool loading_ = false;
    QString numberOnEntry_, nameOnEntry_;
    std::array<QString, kLayoutPositions> widthOnEntry_{}, kindOnEntry_{};
};

} // namespace qv
