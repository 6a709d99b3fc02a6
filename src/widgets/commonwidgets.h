#pragma once

#include <QComboBox>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace orvanta {

// A label that contains "*" shows the text before it, one space and a bold
// asterisk, red while the control is in error; other labels show unchanged.
struct FieldLabel {
    QString text; // the words, without the asterisk
    bool required = false;
    static FieldLabel parse(const QString& label);
    QString html(bool error) const;
};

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
    FieldLabel m_label;
    QLabel* m_caption;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QLabel* m_errorText;
    bool m_error = false;
};

// A combo box that reports a tap before it opens its list.
class TapAwareComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TapAwareComboBox(QWidget* parent = nullptr);
    void showPopup() override;
signals:
    void tapped();
};

// A labelled drop-down of (text, value) items, with an optional "Add / Manage" button.
class StandardDropdown : public QWidget {
    Q_OBJECT
public:
    using Item = std::pair<QString, QVariant>;

    explicit StandardDropdown(const QString& label, QWidget* parent = nullptr);

    void setItems(const QList<Item>& items);
    void setSelectedValue(const QVariant& value); // a null value selects nothing
    QVariant selectedValue() const;
    void setAddManageAction(std::function<void()> action);
    void setErrorFlag(bool error);
    void setEnabled(bool enabled);
    TapAwareComboBox* comboBox() const { return m_combo; }
    QToolButton* addManageButton() const { return m_addManage; }

signals:
    void valueChosen(const QVariant& value);
    void tapped();

private:
    FieldLabel m_label;
    QLabel* m_caption;
    TapAwareComboBox* m_combo;
    QToolButton* m_addManage;
    std::function<void()> m_addManageAction;
};

// A full-width button, 40 high; disabled while it has no action.
class StandardElevatedButton : public QPushButton {
    Q_OBJECT
public:
    explicit StandardElevatedButton(const QString& text, std::function<void()> action = {},
                                    QWidget* parent = nullptr);
    void setAction(std::function<void()> action);

private:
    std::function<void()> m_action;
};

// A read-only date field (d/M/yyyy) with a calendar button.
class DatePickerField : public QWidget {
    Q_OBJECT
public:
    DatePickerField(const QString& label, const QDate& date, std::function<void(QDate)> onChosen,
                    QWidget* parent = nullptr,
                    const QString& displayFormat = QStringLiteral("d/M/yyyy"));
    void setDate(const QDate& date);
    QDate date() const { return m_date; }
    QString displayedText() const;
    // What the calendar does with a picked date: only a different date counts.
    void chooseDate(const QDate& picked);
    void openPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDate m_date;
    std::function<void(QDate)> m_onChosen;
    QString m_format;
    QLineEdit* m_field;
};

// Children in one row when wider than 600, otherwise stacked in a column.
class ResponsiveRow : public QWidget {
    Q_OBJECT
public:
    explicit ResponsiveRow(int spacing = 12, QWidget* parent = nullptr);
    void addWidget(QWidget* child);
    bool isRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    QBoxLayout* m_layout;
};

// Wraps a screen: F2 saves when the screen gives a save action, Escape closes,
// Tab moves on. F3 and F4 are taken and do nothing; Delete keeps editing text.
// Escape closes only the innermost thing: an open drop-down list keeps its
// Escape, and a screen holding unsaved typing asks before it goes.
class ShortcutWrapper : public QWidget {
    Q_OBJECT
public:
    ShortcutWrapper(QWidget* screen, std::function<void()> save, std::function<void()> close,
                    QWidget* parent = nullptr);
    QWidget* screen() const { return m_screen; }
    // What counts as unsaved work; by default text the user typed into the screen.
    void setUnsavedCheck(std::function<bool()> unsaved);
    // Runs `leave` at once, or after the user agreed to discard unsaved work.
    void confirmLeave(std::function<void()> leave);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void escape();

    QWidget* m_screen;
    std::function<void()> m_close;
    std::function<bool()> m_unsaved;
    QPointer<QDialog> m_asking;
    bool m_focused = false;
};

} // namespace orvanta
