#pragma once
// "Personal Details": an employee's personal record (names shown, ID and membership numbers,
// spouse, children, addresses, telephones, next of kin, documents, citizenship, residence,
// marital status, employment type, skill level), his dates (birth, start, end, contract, pension,
// licence), the absent and leave state, and the status that follows from the end date. It reads
// and writes QVMASTER, QVPERSONAL, QVDATES and QVPMASTER of the current employee and keeps
// QVIDNUMBER in step.
//
// Opened from the menu (walk mode: calledfrom not "T", the operator moves through the list) or
// from another employee screen for the remembered employee (calledfrom "T").
//
// A save is one transaction: the personal, dates, master and pay-master rows, the ID index and
// the pay-generated flag are written together or not at all. The save question (before leaving
// an employee or the screen) runs the same checks as Save; a refused or failed save keeps the
// operator's edits on screen and the employee where he is.
#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

class Tqvpersonal : public QDialog {
    Q_OBJECT
public:
    explicit Tqvpersonal(QWidget* parent = nullptr);
    ~Tqvpersonal() override;

    void FormActivate();
    void BitBtn2Click();      // Save (F9)
    void btnexitClick();
    void btnnextClick();
    void btnpriorClick();
    // Leaves the current employee for the one with this number (grid, look-up, navigator).
    void showEmployeeNumber(const QString& number);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildScreen();
    QLineEdit* addEdit(QWidget* box, const QString& name, const QString& caption, bool display = false);
    QComboBox* addCombo(QWidget* box, const QString& name, const QString& caption, const QStringList& items);
    QDateEdit* addPicker(QWidget* box, const QString& name, const QString& caption, QComboBox* yesno = nullptr);
    void wireHandlers();

    // walk-mode list
    void startList();
    void fillLists();
    void navigate(const QString& direction);
    void navigatorClick(const QString& which);
    void cmbcurrentClick(bool toggle);

    // showing
    void showEmployee();
    void loadDatesAndStatus();
    void loadPersonal();
    void showPicker(QDateEdit* picker, const QString& date);
    void showOptionalDate(QComboBox* combo, QDateEdit* picker);
    void applyOnLeave(bool fromLoad);

    // date and status handlers
    void optionalComboChanged(QComboBox* combo, bool toggle);
    void pickerChanged(QDateEdit* picker);
    void cmbtermChanged(bool toggle);
    void dtpenddateExit();
    void edtempnoExit();
    void edtidnoExit();
    void edtkidsExit();

    // saving
    bool asktosave();            // true when the screen may go on
    bool saveEmployee();         // every check, then the one transaction; true when written
    void writeEmployee();
    void afterSave();
    void closedown();
    void openPhoto();

    void markChanged() ;
    void enterText(QObject* w);
    void leaveText(QObject* w);
    QString textOf(QObject* w) const;

    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QDateEdit*> pickers_;
    QHash<QString, QLabel*> labels_;
    QHash<QDateEdit*, QString> held_;      // the date each picker holds ("" when none)
    QHash<QString, QWidget*> rows_;
    QLineEdit* e(const char* name) const { return edits_.value(QLatin1String(name)); }
    QComboBox* cmb(const char* name) const { return combos_.value(QLatin1String(name)); }
    QDateEdit* dtp(const char* name) const { return pickers_.value(QLatin1String(name)); }

    QTableWidget *dbgmaster = nullptr, *dbgidmaster = nullptr;
    QComboBox* dblpname = nullptr;
    QWidget *DBNav1 = nullptr, *DBNavigator1 = nullptr;
    QPushButton *btnupdate = nullptr, *btnexit = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnshow = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;

    QString notedPpt_;            // the employee's pay point when he was shown
    QString shownNumber_;         // the employee on screen
    bool oneEmployee_ = false;    // opened for the remembered employee
    bool recordShown_ = false;    // "record-shown flag": set on activation, cleared by the first show
    bool answeredNo_ = false;     // a save question was answered No since the last activation
    bool loading_ = false;        // the screen fills its controls (no change marks)
    bool closed_ = false;
    bool active_ = false;         // FormActivate has run
};

// Registers "Tqvpersonal" in the screen registry.
void installPersonalScreen();

} // namespace qv
