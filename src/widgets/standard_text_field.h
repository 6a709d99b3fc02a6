#pragma once

#include "widgets/field_label.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvanta {

class FieldCaption;

// A labelled single- or multi-line text field. Enter submits nothing.
class StandardTextField : public QWidget {
    Q_OBJECT
public:
    explicit StandardTextField(const QString& label, QWidget* parent = nullptr, int maxLines = 1);

    QString text() const;
    void setText(const QString& text);
    void setReadOnly(bool readOnly);
    void setHidden(bool hiddenText); // password entry
    void setDigitsOnly(int maxLength = 0);
    void setNumeric(); // decimal numbers only
    void setErrorFlag(bool error);
    // Says what is wrong under the field and flags it; an empty text clears both.
    void setErrorText(const QString& message);
    QString errorText() const;
    bool errorFlag() const { return m_error; }
    QWidget* input() const;
    QLineEdit* lineEdit() const { return m_line; }

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* errorLabel();

    FieldLabel m_label;
    FieldCaption* m_caption;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QLabel* m_errorText = nullptr;
    bool m_error = false;
};

} // namespace orvanta
