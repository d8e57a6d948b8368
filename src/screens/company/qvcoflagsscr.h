#pragma once
// "Unusual Company Flags": the company's less common switches. The catalogue, the rules and the
// save live in company/companyflags.h; this screen holds the widgets, puts each change into the
// company context at once and, when left without a save, reloads the context from the rows. It
// sets itself up when it opens and after each save only, so that nothing chosen is undone when
// a message closes.
#include "screens/common/settingsscreen.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace qv {

class Tqvcoflags : public SettingsScreen {
    Q_OBJECT
public:
    explicit Tqvcoflags(QWidget* parent = nullptr);
    ~Tqvcoflags() override;

    void loadflags();
    void saveflags();   // Save (F9)

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildScreen();
    QComboBox* addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                        const QString& hint = QString());
    QLineEdit* addEdit(QVBoxLayout* column, const QString& name, const QString& caption, bool readOnly = false,
                       const QString& hint = QString());
    void showTexts(const QHash<QString, QString>& texts);
    void applyflags();
    void recolourflags();
    void refontflags();
    void showcolours();
    void takefocuscolour();
    void takebackcolour();
    void boxChanged(QComboBox* box);
    void boxDoubleClicked(QComboBox* box);
    void boxLeft(QComboBox* box);
    void editLeft(QLineEdit* edit);
    void openPicker(QTableWidget* grid, const QString& target);
    void picked(QTableWidget* grid, int row);
    void mark(bool pay);
    void chooseArrearsYear();
    void chooseArrearsPeriod();
    void showArrearsStart(int period, int year, const QString& yearOnEntry, const QString& periodOnEntry);
    void closedown() override;

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr;
    QLabel* lblversion = nullptr;
    QHash<QObject*, QString> settled_;
    QTableWidget *dbgallow = nullptr, *dbgdedn = nullptr;
    QString target_;   // which boxes a pick fills: "C" categories or bank charges, "S" service, "I" interest
    QPushButton *btnexit = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;
    bool loading_ = false;
    bool loaded_ = false;
    bool settingsChanged_ = false;
    bool unsaved_ = false;
    bool closed_ = false;
};

} // namespace qv
