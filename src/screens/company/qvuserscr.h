#pragma once
// "Users" and "Change Password": the users of the company's database server and the
// operator's own server password (db/serverusers.h). A company opened without a server gets
// the message that users need one, and nothing is changed.
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class Tqvuser : public QDialog {
    Q_OBJECT
public:
    explicit Tqvuser(QWidget* parent = nullptr);
    void ListUsers();
    void btnNewSaveClick();
    void btnDeleteClick();
    void btnChngePwdClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void browsing();
    QLineEdit *txtUserName, *txtPassword, *txtConfirm;
    QPushButton *btnNewSave, *btnDelete, *btnChngePwd;
    QListWidget* lstUsers;
    bool shown_ = false;
};

class Tqvchgepwd : public QDialog {
    Q_OBJECT
public:
    explicit Tqvchgepwd(QWidget* parent = nullptr);
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit *txtCurrent, *txtPassword, *txtConfirm;
    QPushButton *btnSave, *btnCancel;
    bool shown_ = false;
};

} // namespace qv
