#pragma once
// "System Settings": the company's payroll settings. The rows are read into a SystemSettings
// (company/systemsettings.h) when the screen opens and after each save, never when a dialog it
// opened closes (the tax year chosen would be undone); the boxes change that working copy only,
// and the save writes it whole.
#include "company/systemsettings.h"

#include "screens/common/settingsscreen.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace qv {

class Tqvsettings : public SettingsScreen {
    Q_OBJECT
public:
    explicit Tqvsettings(QWidget* parent = nullptr);
    ~Tqvsettings() override;

    void btndisplayClick();   // the display run
    void savesettings();      // Save (F9)
    const SystemSettings& working() const { return s_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildScreen();
    QComboBox* addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                        const QString& hint = QString());
    QLineEdit* addEdit(QVBoxLayout* column, const QString& name, const QString& caption, bool readOnly = false,
                       const QString& hint = QString());
    QComboBox* box(const char* name) const;
    QLineEdit* edit(const char* name) const;
    void setRow(const char* name, bool on);
    void setBox(const char* name, const QString& text);
    void setEdit(const char* name, const QString& text);

    void showsettings();
    void whenPaidRefresh();
    void countryRefresh();
    void nssaRates(bool takeRates);
    void nssaRows();
    void pensionRows();
    void unionRows();
    void medaidRows();
    void funeralRows();
    void cashRows();
    void sepRunDisplay();
    void sepRunChanged();
    void usdCodeRows();
    void sameCodeCheck();
    void fillGuide(const QString& code);
    void showCouncil();
    void pickCouncil(int row);
    void pickMedaid(int row);
    void pickAllowance(QTableWidget* grid, int row);
    void openGrid(QTableWidget* grid, const QString& sql, const QVariantList& binds);
    void chooseTaxYear();
    void showCounts();

    void boxChanged(QComboBox* b, bool doubleClick);
    void boxLeft(QComboBox* b);
    void editLeft(QLineEdit* e);
    void closedown() override;

    SystemSettings s_;
    QHash<QObject*, QString> settled_;
    QTableWidget *dbgotime = nullptr, *dbgallow = nullptr, *dbgnec = nullptr, *dbgmedaid = nullptr;
    QPlainTextEdit* membonus = nullptr;
    QLabel* lblpdaysleft = nullptr;
    QPushButton *btnexit = nullptr, *btnoptions = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;
    QString otimeKind_;      // "A" overtime code 1, "B" code 2
    bool usdPick_ = false;   // the allowance picker fills the US$ separate-run code
    bool loading_ = false;
    bool loaded_ = false;
    bool closed_ = false;
};

} // namespace qv
