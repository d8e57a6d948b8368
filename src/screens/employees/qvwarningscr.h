#pragma once
// "Staff Warnings": the disciplinary warnings of the company's current employees, one warning per
// tax year and pay period (employees/warnings.h), and the "Code of Conduct - Warning Form" of the
// warning shown or blank (reports/masterfile/warningform.h).
#include "employees/warnings.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvwarning : public QDialog {
    Q_OBJECT
public:
    explicit Tqvwarning(QWidget* parent = nullptr);

    void FormActivate();
    void btnaddClick();       // "&Add a Warning"
    void btnupdateClick();    // "&Update (F9)"
    void btndeleteClick();    // F6
    void btnpreviewClick();   // "Pre&view (F5)"
    void btnblankClick();     // "Preview Blank Warning (F8)"
    void step(bool next);     // F3 / F4
    void showEmployeeNumber(const QString& number);

    QString shownNumber() const { return shownNumber_; }
    int warningYear() const { return year_; }
    int warningPeriod() const { return period_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillList();
    void showEmployee();
    void showWarning(const Warning& w);
    void blankWarning();
    void fillWarningGrid();
    bool checkText(bool description);   // the length check; false when the operator declined
    bool asktosave();
    bool save(bool fromQuestion);
    Warning shown() const;

    QHash<QString, QLineEdit*> edits_;
    QLineEdit* e(const char* name) const { return edits_.value(QLatin1String(name)); }
    QLabel* lblfirstname = nullptr;
    QComboBox* dblpname = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgwarning = nullptr;
    QDateEdit* dtpdate = nullptr;
    QPushButton *btnadd = nullptr, *btnupdate = nullptr, *btnpreview = nullptr, *btnblank = nullptr;
    QToolButton* imgexit = nullptr;

    QList<Warning> warnings_;   // the employee's, in key order
    QString shownNumber_;
    int year_ = 0, period_ = 0;   // the warning being edited
    bool blank_ = true;           // a blank warning is shown (nothing stored to delete)
    bool changed_ = false;
    bool loading_ = false;
    bool active_ = false;
    bool closed_ = false;
    QHash<QObject*, QString> entry_;   // each text's value on entry
};

void installWarningScreen();

} // namespace qv
