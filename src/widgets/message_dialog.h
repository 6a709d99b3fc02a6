#pragma once

#include <QDialog>

class QLabel;

namespace orvanta {

// A small dialog with a title, a message and one "OK" button. It opens
// window-modal without blocking, so the idle logout can sweep it away.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(QWidget* parent, const QString& title, const QString& message);
    QString message() const;

    static MessageDialog* showMessage(QWidget* parent, const QString& title,
                                      const QString& message);

private:
    QLabel* m_message;
};

} // namespace orvanta
