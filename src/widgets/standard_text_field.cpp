/*
 * Puts a caption over either a one-line or a multi-line editor, chosen once in the constructor,
 * and gives both the same interface. Exactly one of m_line and m_multi is set, and the methods
 * branch on m_line. Edits in either reach callers through textChanged. The error flag and the
 * error text call each other, so clearing one clears the other.
 */
#include "widgets/standard_text_field.h"

#include "widgets/field_caption.h"
#include "widgets/styles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace orvanta {

StandardTextField::StandardTextField(const QString& label, QWidget* parent, int maxLines)
    : QWidget(parent), m_label(FieldLabel::parse(label)), m_caption(new FieldCaption(this)) {
    m_caption->setLabel(m_label);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_caption);
    if (maxLines > 1) {
        m_multi = new QPlainTextEdit(this);
        // Tab would otherwise be typed into the text instead of moving on.
        m_multi->setTabChangesFocus(true);
        // maxLines sets the height and does not limit the text: 3 lines give 22 * 3 + 14 = 80
        // pixels.
        m_multi->setFixedHeight(22 * maxLines + 14);
        m_multi->setAccessibleName(m_label.text);
        layout->addWidget(m_multi);
        connect(m_multi, &QPlainTextEdit::textChanged, this,
                [this] { emit textChanged(m_multi->toPlainText()); });
    } else {
        m_line = new QLineEdit(this);
        m_line->setMinimumHeight(34);
        m_line->installEventFilter(this);
        m_line->setAccessibleName(m_label.text);
        layout->addWidget(m_line);
        connect(m_line, &QLineEdit::textChanged, this, &StandardTextField::textChanged);
    }
    setFocusProxy(input());
    setErrorFlag(false);
}

bool StandardTextField::eventFilter(QObject* watched, QEvent* event) {
    // Entering a field by keyboard leaves the caret at the end, ready to add to it.
    if (watched == m_line && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_line, [line = m_line] {
            // Run from a zero timer because the filter sees FocusIn before the line edit does, and
            // the line edit selects its whole text on Tab focus. With the line edit as context,
            // the call is dropped if the field is destroyed first.
            line->deselect();
            line->end(false);
        });
    return QWidget::eventFilter(watched, event);
}

QWidget* StandardTextField::input() const {
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multi);
}

QString StandardTextField::text() const {
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void StandardTextField::setText(const QString& text) {
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

void StandardTextField::setReadOnly(bool readOnly) {
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_multi->setReadOnly(readOnly);
}

void StandardTextField::setHidden(bool hiddenText) {
    // This masks the typed characters and leaves the widget visible; a multi-line field ignores
    // it.
    if (m_line)
        m_line->setEchoMode(hiddenText ? QLineEdit::Password : QLineEdit::Normal);
}

void StandardTextField::setDigitsOnly(int maxLength) {
    if (!m_line)
        return;
    // A length of 4 gives \d{0,4}, which takes "1234" and refuses a fifth typed digit; 0 or less
    // sets no limit.
    const QString pattern =
        maxLength > 0 ? QStringLiteral("\\d{0,%1}").arg(maxLength) : QStringLiteral("\\d*");
    m_line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_line));
}

void StandardTextField::setNumeric() {
    if (!m_line)
        return;
    // Each part is optional, so an empty field, "12." and ".5" all pass, but a sign or a second
    // point does not.
    m_line->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), m_line));
}

void StandardTextField::setErrorFlag(bool error) {
    m_error = error;
    m_caption->setError(error);
    // The emptiness test ends the recursion: setErrorText() has already emptied the label when it
    // calls back here, so its setText() must stay ahead of that call.
    if (!error && !errorText().isEmpty())
        setErrorText(QString());
}

QLabel* StandardTextField::errorLabel() {
    // Made on the first refusal: most fields never show one, and a form of
    // seventeen fields paid for seventeen hidden labels on every opening.
    if (!m_errorText) {
        m_errorText = new QLabel(this);
        m_errorText->setObjectName(QStringLiteral("errorText"));
        m_errorText->setWordWrap(true);
        QFont small = m_errorText->font();
        small.setPixelSize(11);
        m_errorText->setFont(small);
        QPalette red = m_errorText->palette();
        red.setColor(QPalette::WindowText, Styles::error());
        m_errorText->setPalette(red);
        layout()->addWidget(m_errorText);
    }
    return m_errorText;
}

void StandardTextField::setErrorText(const QString& message) {
    // Clearing a field that never showed an error makes no label.
    if (!message.isEmpty() || m_errorText) {
        QLabel* said = errorLabel();
        said->setText(message);
        said->setVisible(!message.isEmpty());
        said->setAccessibleName(message);
    }
    // Read out with the field when it takes the focus again.
    input()->setAccessibleDescription(message);
    setErrorFlag(!message.isEmpty());
}

QString StandardTextField::errorText() const {
    return m_errorText ? m_errorText->text() : QString();
}

} // namespace orvanta
