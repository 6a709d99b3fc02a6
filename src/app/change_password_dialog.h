#pragma once

#include <QDialog>

class QLineEdit;

namespace orvanta {

class DBHelper;
class MessageBar;

// Changes the signed-in user's own password. Messages go to the workspace's
// message bar; only a successful change closes the dialog.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    ChangePasswordDialog(DBHelper& db, qint64 userId, MessageBar* messages, QWidget* parent);
    void updatePassword();

private:
    DBHelper& m_db;
    qint64 m_userId;
    MessageBar* m_messages;
    QLineEdit* m_current;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};

} // namespace orvanta
