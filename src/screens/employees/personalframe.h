#pragma once
// The frame the personal screens share ("Personal Numbers", "Personal Dates", "Personal Details",
// "Termination Dates"): the employee chooser (number box, surname look-up, grid, navigator, Next
// and Prior, sort order and "Current Year's Staff only"), Save (F9), the save question, the
// refusals of enquiry-only operators and of a running major program, Show Photo and the closing.
//
// A screen supplies three steps: openTables (the tables it reads besides QVMASTER), showFields
// (the employee on which QVMASTER stands into its fields) and writeFields (its save: a function
// of src/employees/ given what the screen shows, one transaction). Its own check before a save
// is saveCheck; checkFocusedBox runs the exit check of the box that has the focus before F3, F4
// or F9 act, so that a typed value is never passed over unchecked.
//
// The list keeps the filter it was started with (this company's employees, never 99999): the
// frame never switches QVMASTER's filter off, so a save or a re-opened table leaves Next on the
// same list. Opened with calledfrom "T" (for the current employee of the screen that opened it)
// the frame shows that one employee: the number box and look-up are read-only, the list, Next,
// Prior and "Current Year's Staff only" are hidden, a save closes the screen, and closing leaves
// the opener's QVMASTER, QVPPT and QVPMASTER open. Every save, from Save or from the save question, runs the whole save: the enquiry
// refusal, the screen's check, the employee test, the lock test and the screen's write.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class PersonalFrame : public QDialog {
    Q_OBJECT
public:
    PersonalFrame(const QString& name, const QString& caption, QWidget* parent = nullptr);
    ~PersonalFrame() override;

    void btnupdateClick();   // Save (F9)
    void btnnextClick();     // F3
    void btnpriorClick();    // F4
    void btnexitClick();
    // Leaves the current employee for the one with this number (grid, look-up box).
    void showEmployeeNumber(const QString& number);
    QString shownNumber() const { return shownNumber_; }

protected:
    // ---- the screen's steps ----
    virtual void openTables() = 0;
    virtual void showFields() = 0;
    // False when the save must not go on (the screen has told the operator).
    virtual bool saveCheck() { return true; }
    // The screen's write; false when it failed or was refused (the operator has been told).
    virtual bool writeFields() = 0;
    // The tables the screen closes besides QVMASTER, QVPPT and QVPMASTER.
    virtual void closeTables() {}
    // Before F3, F4 or F9 act: runs the exit check of the focused box; false when it refused the
    // value (the key then does nothing more).
    virtual bool checkFocusedBox() { return true; }
    // Whether closing asks the save question (the employers screen closes without one).
    virtual bool askOnClose() const { return true; }
    // Whether the focus goes to Save after an employee is shown.
    virtual bool focusSaveAfterShow() const { return true; }
    // ---- the list (QVMASTER unless the screen walks another) ----
    // After QVMASTER was filtered for the list (opening, "Current Year's Staff only").
    virtual void listFiltered() {}
    // The first employee of the list made current when the company shows one at once; false: none.
    virtual bool firstEmployee();
    // One step in navdirection from the employee shown; false past either end.
    virtual bool stepList();
    // Whether the screen may be opened for one employee (calledfrom "T").
    virtual bool singleEmployeeMode() const { return true; }
    bool singleEmployee() const { return single_; }
    // The frame's employee grids are not shown (the screen lists its employees another way).
    void hideEmployeeGrids();

    // ---- building ----
    QFormLayout* fieldsForm() const { return fields_; }
    QLineEdit* addEdit(const QString& name, const QString& caption, int maxLength = 0, bool display = false);
    QComboBox* addCombo(const QString& name, const QString& caption, const QStringList& items);
    QLineEdit* edit(const char* name) const { return edits_.value(QLatin1String(name)); }
    QComboBox* combo(const char* name) const { return combos_.value(QLatin1String(name)); }
    QLabel* label(const char* name) const { return labels_.value(QLatin1String(name)); }
    QPushButton* saveButton() const { return btnupdate; }
    QPushButton* addButton(const QString& name, const QString& caption);
    // The save question, then the Employee Photo screen on the document `kind` ("P" photo, "I" copy
    // of ID, "A" passport, "D" driver's licence) of the employee shown; he is read again after it.
    void openPhoto(const QString& kind);
    // Every field the screen shows starts from what it shows now (no change marks).
    void keepShownTexts();
    bool loading() const { return loading_; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void buildFrame(const QString& caption);
    void FormActivate();
    void singleEmployeeSetup();
    void fillLists();
    void navigate(const QString& direction);
    void navigatorClick(const QString& which);
    void cmbcurrentClick(bool toggle);
    void cmbsortChanged(bool toggle);
    void edtempnoExit();
    void showEmployee();
    bool asktosave();      // true when the action that asked may go on
    bool save();           // the whole save; true when written
    void afterSave();
    void closedown();
    void keyAction(void (PersonalFrame::*action)());

    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QLabel*> labels_;
    QFormLayout* fields_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;

    QTableWidget *dbgmaster = nullptr, *dbgidmaster = nullptr;
    QComboBox* dblpname = nullptr;
    QWidget* DBNav1 = nullptr;
    QPushButton *btnupdate = nullptr, *btnexit = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnshow = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;

    QString shownNumber_;
    bool advanceAfterSave_ = true;   // "N" while the save question is open and after it was answered No
    bool firstShow_ = true;          // until an employee was shown (multi-user re-read from then on)
    bool loading_ = false;
    bool active_ = false;
    bool closed_ = false;
    bool single_ = false;            // opened for one employee: no list, a save closes the screen
};

} // namespace qv
