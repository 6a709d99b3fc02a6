#pragma once

#include <QDialog>

#include <functional>

namespace orvanta {

// "Are you sure…?" with "Cancel" and a red "Delete". Delete runs the action;
// the action decides whether the dialog closes.
class ConfirmDeleteDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDeleteDialog(QWidget* parent, const QString& title, const QString& question,
                        std::function<void(ConfirmDeleteDialog*)> onDelete);
    QString question() const { return m_question; }
    void confirm();

    static ConfirmDeleteDialog* ask(QWidget* parent, const QString& title, const QString& question,
                                    std::function<void(ConfirmDeleteDialog*)> onDelete);

private:
    QString m_question;
    std::function<void(ConfirmDeleteDialog*)> m_onDelete;
};

// A question with "Cancel" (or the given text) and a button that confirms it
// and runs the action. Escape answers "Cancel".
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(QWidget* parent, const QString& title, const QString& question,
                  const QString& confirmText, std::function<void()> onConfirm,
                  const QString& cancelText = QStringLiteral("Cancel"));
    QString question() const { return m_question; }

    static ConfirmDialog* ask(QWidget* parent, const QString& title, const QString& question,
                              const QString& confirmText, std::function<void()> onConfirm,
                              const QString& cancelText = QStringLiteral("Cancel"));

private:
    QString m_question;
};

// Opens a screen as a dialog over a dark veil, 70 % of the parent window.
// Returns the dialog; its result is what the screen closed it with.
QDialog* openScreenDialog(QWidget* parent, const QString& title,
                          const std::function<QWidget*(QDialog* dialog)>& makeScreen,
                          std::function<void(bool accepted)> onClosed);

} // namespace orvanta
