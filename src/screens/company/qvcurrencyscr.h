#pragma once
// "Currency Options": the company's currency mode and the options that depend on it. The rules
// and the save live in company/currencyflags.h; this screen holds the widgets, follows the
// operator's changes into the company context and, when left without a save, reloads the context
// from the stored rows so that nothing unsaved reaches a run.
#include "screens/common/settingsscreen.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace qv {

class Tqvcurrency : public SettingsScreen {
    Q_OBJECT
public:
    explicit Tqvcurrency(QWidget* parent = nullptr);
    ~Tqvcurrency() override;

    void loadstep();
    void btnupdateClick();   // Save (F9)

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildScreen();
    QComboBox* addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                        const QString& hint = QString());
    QLineEdit* addEdit(QVBoxLayout* column, const QString& name, const QString& caption, const QString& hint = QString());
    void evaluate();
    void boxChanged(QComboBox* box);
    void boxDoubleClicked(QComboBox* box);
    void editExit(QLineEdit* edit);
    void mark();
    void setBox(QComboBox* box, const QString& text);
    void closedown() override;
    bool ownKey(QKeyEvent* e) override;   // F11 shows the averaging choice

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr;
    QLabel* lblversion = nullptr;
    QHash<QString, QLabel*> labels_;
    QHash<QObject*, QString> settled_;   // each control's text as last taken in
    QPushButton *btnexit = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;
    QString storedMode_;     // the mode as stored when the screen was last loaded
    QString storedModeText_; // and the payment currency as it was shown from it
    bool loading_ = false;
    bool unsaved_ = false;   // the context holds settings that no save has written
    bool closed_ = false;
    bool averagingShown_ = false;
};

} // namespace qv
