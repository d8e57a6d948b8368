#pragma once
// "Takeon an accidentally Deleted Employee": a deleted employee's number typed, his pay point found
// in his last history row and his names in his pay-point index row, shown for correction and saved
// as a new employee (employees/retakeon.h). The company's employees are listed; one shown may be
// removed as on the take-on screen.
#include "employees/retakeon.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvmdmaster : public QDialog {
    Q_OBJECT
public:
    explicit Tqvmdmaster(QWidget* parent = nullptr);

    void FormActivate();
    void btntakeonClick();   // "&Take On Deleted Employee"
    void btncreateClick();   // "Create New Record" (and leaving the New Number edit)
    void btnupdateClick();   // Save (F9)
    void btndeleteClick();
    QString shownNumber() const { return shownNumber_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillList();
    void showEmployee(const QString& number);
    void setButtons();
    void clearNames();
    void showPayPoint(const QString& ppt);
    void edtempnoExit();
    bool asktosave();

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edtempno = nullptr, *Edtfirst = nullptr,
              *edtname = nullptr, *edtppt = nullptr, *edtpdesc = nullptr, *edtnumber = nullptr;
    QLabel *lblnew = nullptr, *lblempno = nullptr;
    QPushButton *btncreate = nullptr, *btntakeon = nullptr, *btnupdate = nullptr, *btndelete = nullptr,
                *btnexit = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgppt = nullptr;

    DeletedEmployee found_;   // the deleted number found (number empty until one is)
    QString shownNumber_;     // the employee shown ("" while none)
    QString entryName_, entryFirst_;
    bool changed_ = false;
    bool active_ = false;
    bool closed_ = false;
};

void installRetakeOnScreen();

} // namespace qv
