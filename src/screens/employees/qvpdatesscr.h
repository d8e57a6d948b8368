#pragma once
// "Personal Dates" (Tqvpdates): an employee's birth, start, contract and promotion dates, the
// termination and last working dates with the reason for leaving, licence and pension dates, the
// leave state, place of birth and home village, on the personal screens' frame.
// "Employee Termination Dates" (Tqvdates): the termination answer and the two termination dates
// only, on the same frame and with the same checks.
//
// A date the employee does not have stays empty: a picker holds a date only when one was stored or
// the operator set one, and an empty date is saved empty. The save is saveEmployeeDates
// (employees/personaldates.h).
#include "screens/employees/personalframe.h"

#include <QHash>

class QDateEdit;

namespace qv {

class Tqvpdates : public PersonalFrame {
    Q_OBJECT
public:
    explicit Tqvpdates(QWidget* parent = nullptr) : Tqvpdates(true, parent) {}

protected:
    Tqvpdates(bool full, QWidget* parent);
    void openTables() override;
    void showFields() override;
    bool writeFields() override;
    void closeTables() override;
    bool checkFocusedBox() override;
    bool focusSaveAfterShow() const override { return false; }

private:
    QDateEdit* addPicker(const QString& name, const QString& caption, const QString& format);
    QDateEdit* dtp(const char* name) const { return pickers_.value(QLatin1String(name)); }
    QString held(const char* name) const;
    void showPicker(QDateEdit* p, const QString& date);
    void setShown(const char* name, bool on);
    void pickerChanged(QDateEdit* p);
    void pickerLeft(QDateEdit* p);
    bool enddateExit();
    bool lastworkedExit();
    void termChanged(bool toggle);
    void optionalChanged(QComboBox* box, bool toggle);
    void leaveShown();
    void reasonShown();
    void workOutCurrent();

    const bool full_;
    QHash<QString, QDateEdit*> pickers_;
    QHash<QDateEdit*, QString> held_;   // the date each picker holds ("" when none)
};

class Tqvdates : public Tqvpdates {
    Q_OBJECT
public:
    explicit Tqvdates(QWidget* parent = nullptr) : Tqvpdates(false, parent) {}

protected:
    bool singleEmployeeMode() const override { return false; }   // always the list
};

void installPersonalDatesScreens();

} // namespace qv
