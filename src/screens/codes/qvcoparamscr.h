#pragma once
// "Useful Company Parameters": the company switches, names and amounts of the parameter record
// (QVPARAM) and the settings record (QVQUEST). The boxes and their rules come from
// codes/paramswitches.h; this screen holds the widgets, follows the operator's changes into the
// company context and saves through the engine's save. A save that is refused (no loan name, a
// major run in progress) or fails keeps the operator's edits on screen.
#include "screens/common/settingsscreen.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

struct SwitchLayout;

class Tqvcoparam : public SettingsScreen {
    Q_OBJECT
public:
    explicit Tqvcoparam(QWidget* parent = nullptr);
    ~Tqvcoparam() override;

    void FormActivate();
    void savecheck();        // Save (F9)

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildScreen();
    QComboBox* addCombo(QWidget* column, const QString& name, const QString& caption, const QStringList& items,
                        const QString& hint = QString());
    QLineEdit* addEdit(QWidget* column, const QString& name, const QString& caption);
    void opentables();
    void readparams();
    void switchestoscreen();
    void screentoswitches();
    void applyLayout(const SwitchLayout& l);
    void colourcontrols();
    void closedown() override;
    void asktosave();
    void picklogo(const QString& file);
    void showLogoList(bool on);
    void showcolallow();
    void fillAllowGrid();
    void boxChanged(QComboBox* box);
    void boxDoubleClicked(QComboBox* box);
    void boxExit(QComboBox* box);
    void showstoresExit(QComboBox* box);
    void editExit(QLineEdit* edit);
    void minbankExit();
    void mark(bool regen);
    void setText(QComboBox* box, const QString& text);
    void setRowVisible(const QString& name, bool on);

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr;
    QLabel* lblversion = nullptr;
    QLabel* imglogo = nullptr;
    QHash<QString, QLabel*> labels_;
    QHash<QObject*, QString> settled_;   // each box's text as last taken in
    QListWidget* flbcurrent = nullptr;
    QLabel *lblicons = nullptr, *lbljpg = nullptr, *lblico = nullptr;
    QTableWidget* dbgallow = nullptr;
    QPushButton *btnexit = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;
    QString photoFolder_;
    bool loading_ = false;
    bool closed_ = false;
    bool notOpened_ = false;   // the photos folder could not be made: the screen closes at once
};

} // namespace qv
