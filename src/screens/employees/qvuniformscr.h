#pragma once
// "Employee Uniform Sizes": for each current employee of the company (the pay-master list, or the
// one remembered employee when opened for it) the size and quantity of the seven uniform items, the sizes offered from the company's size lists (created with the default
// sizes when the company has none). Saves and the emptying of the table go through the major-run
// lock test, each as one transaction; emptying removes this company's rows only.
#include "codes/uniformsave.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class ScreenKeys;

class Tqvuniform : public QDialog {
public:
    explicit Tqvuniform(QWidget* parent = nullptr);

    bool save(bool advance);      // Update, its image (advance), F9 (advance)
    bool emptyTable();            // F6, the delete image
    bool step(bool forward);      // F3 / F4, the next and prior images
    bool askSave();               // the save question: true when the screen may go on

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Employee {
        QString ppt, number, name, first;
    };
    bool singleEmployee() const;   // opened for the one remembered employee (calledfrom "T")
    void activate();
    void showEmployee(int index);
    void leaveScreen(bool ask);

    QLineEdit *edtcompany, *edtcompanyname, *edtempno, *edtfirst;
    QComboBox* dblpname;
    QTableWidget* dbgpmaster;
    std::array<QLabel*, 7> labels_{};
    std::array<QComboBox*, 7> sizes_{};
    std::array<QLineEdit*, 7> quantities_{};
    QPushButton *btnupdate, *btnnext, *btnprior, *btndelete, *btnexit;
    ScreenKeys* keys_ = nullptr;
    QList<Employee> employees_;
    int current_ = -1;
    std::array<QString, 7> quantityOnEntry_;
    QString numberOnEntry_;
    bool activated_ = false;
    int loading_ = 0;
};

void installUniformScreen();

} // namespace qv
