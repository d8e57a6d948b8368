#pragma once
// "Contract Letter": the details a contract letter draws on, corrected for one employee at a time
// (employees/contracts.h), and the letter of the screen's contract mode for him or blank
// (reports/masterfile/contractletters.h), previewed or written as a PDF. The mode is set by the menu item
// (ctx().reportno): 1 catering, 2 farm, 3 permanent farm worker, 4 the client's letter.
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

struct ContractEntry;

class Tqvcontract : public QDialog {
    Q_OBJECT
public:
    explicit Tqvcontract(QWidget* parent = nullptr);

    void FormActivate();
    void btnupdateClick();              // "Save (F9)"
    void print(const QString& printmode);   // F5 "P", F10 "F"
    void btnblankClick();               // "Print Blank Contract (F8)"
    void step(bool next);               // F3 / F4
    void navigatorClick(const QString& which);   // DBNav1: "First", "Prior", "Next", "Last"
    void showEmployeeNumber(const QString& number);
    int mode() const { return mode_; }
    QString shownNumber() const { return shownNumber_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillList();
    int shownRow() const;               // the employee shown in the list (-1 when none)
    void readAfresh();
    void showEmployee();
    void clearDetails();
    void fileName(const QString& number, const QString& surname);
    void setPicker(QDateEdit* p, const QString& date);
    QString pickerText(QDateEdit* p) const;
    bool save();
    bool asktosave();
    void idExit();

    QHash<QString, QLineEdit*> edits_;
    QLineEdit* e(const char* name) const { return edits_.value(QLatin1String(name)); }
    QHash<QString, QDateEdit*> pickers_;
    QDateEdit* dtp(const char* name) const { return pickers_.value(QLatin1String(name)); }
    QHash<QString, QLabel*> labels_;
    QComboBox *dblpname = nullptr, *cmbnewdates = nullptr, *cmbcasual = nullptr;
    QLabel *lblterm = nullptr, *lblcasual = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbggrade = nullptr;
    QPushButton *btnupdate = nullptr, *btnblank = nullptr;
    QToolButton *imgpreview = nullptr, *imgpdf = nullptr, *imgexit = nullptr;

    int mode_ = 1;
    QString shownNumber_;          // the employee shown ("" after a click in the number edit)
    QString shownIdno_;
    bool idAccepted_ = true;
    QString first_;                // the first name as last accepted
    QString inits_;
    QString newStart_, newEnd_;    // the new contract's dates offered: the pay date, then the dates last saved
    bool newStartSet_ = false;     // the operator set that picker for the employee shown;
    bool newEndSet_ = false;       // forgotten when another employee is shown
    bool birthEntered_ = false;    // the birth picker holds a date (stored or entered)
    bool changed_ = false;
    bool loading_ = false;
    bool active_ = false;
    bool closed_ = false;
};

void installContractScreen();

} // namespace qv
