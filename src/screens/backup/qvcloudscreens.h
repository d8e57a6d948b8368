#pragma once
// The screens of the cloud backup service: "Connect To Cloud" (the log-in), "Add Backup Comment"
// (asked before an upload), "Cloud Settings" (join or leave the beta, check the token, log out)
// and "Restore Cloud Backups" (browse the company's backups on the service, download one and
// restore it through the staged restore of this company).
#include "backup/cloudservice.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace qv {

class TCloudLogin : public QDialog {
public:
    explicit TCloudLogin(QWidget* parent = nullptr);
    void ConnectBtnClick();

private:
    QLineEdit *UsernameInput, *PasswordInput;
    QPushButton* ConnectBtn;
    QToolButton* imgexit;
};

class TCloudBackupComment : public QDialog {
public:
    explicit TCloudBackupComment(QWidget* parent = nullptr);
    QString GetComment() const;

private:
    QLineEdit* EditComment;
    QPushButton* btnOK;
};

// The comment dialog run modally: its text after OK, else empty.
QString askCloudBackupComment();
// The login screen run modally.
void showCloudLogin();

class Tqvcloudsettings : public QDialog {
public:
    explicit Tqvcloudsettings(QWidget* parent = nullptr);
    void FormActivate();
    void JoinCloudDemoChange();
    void JoinCloudDemoDblClick();
    void btnCheckLoginClick();
    void btnLogoutClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* JoinCloudDemo;
    QPushButton *btnCheckLogin, *btnLogout;
    QToolButton* imgexit;
    bool activated_ = false;
};

class TCloudRestore : public QDialog {
public:
    explicit TCloudRestore(QWidget* parent = nullptr);
    void FormActive();
    void changeDirectory();
    void ListView1OnSelectItem();
    void ListView1Change();
    void btnRestoreClick();
    void ParseDirectoryResponse(const QByteArray& reply);
    void FillListView(const std::vector<CloudFile>& files);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void closeLater();

    QLineEdit *edtcompany, *edtcompanyname, *edtCloudPath, *edtExtract;
    QLabel *lblversion, *lblExtract, *lblRetrievingFolder, *ProgressLabel;
    QPlainTextEdit* ExplainerMemo;
    QListWidget* lstChildDirectories;
    QTreeWidget* ListView1;
    QPushButton* btnRestore;
    QProgressBar* gaugeProgress;
    QToolButton* imgexit;
    QString token_;
    bool activated_ = false;
};

} // namespace qv
