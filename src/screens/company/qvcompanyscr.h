#pragma once
// "Company Contact Details": the company's addresses, contacts, registration numbers, farm name
// and its own outgoing-mail account (company/companydetails.h). The mail password is typed into
// a masked box and never shown; empty leaves the kept one as it is.
#include "company/companydetails.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace qv {

class Tqvcompany : public QDialog {
    Q_OBJECT
public:
    explicit Tqvcompany(QWidget* parent = nullptr);
    ~Tqvcompany() override;

    void showcompany();
    void savecompany();   // Save (F9)
    void btnoptionsClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildScreen();
    QLineEdit* addEdit(QVBoxLayout* column, const QString& name, const QString& caption, int maxLength = 0,
                       const QString& hint = QString());
    QComboBox* addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                        const QString& hint = QString());
    void setRow(const QString& name, bool on);
    void farmCaptions();
    void emailHelp();

    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QLabel*> labels_;
    QString companyName_;
    QString storedFarmName_;
    QPushButton *btnupdate = nullptr, *btnexit = nullptr, *btnoptions = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr, *imgf1 = nullptr;
    bool mailShown_ = false;
    bool loaded_ = false;
};

} // namespace qv
