/*
 * Builds the form controls and the wrapper that gives a screen its keys. Text fields and
 * drop-downs parse a label once and redraw the caption from it whenever the error flag changes.
 * User choices leave through signals or callbacks, while setting a value from code on a drop-down
 * or date field reports nothing as a choice. The wrapper sends Escape through a check for unsaved
 * typing before it leaves, and on first show it puts the focus inside the screen, which its
 * shortcuts need in order to fire.
 */
#include "widgets/commonwidgets.h"

#include "widgets/combo_box_accessible.h"
#include "widgets/unsaved_typing.h"

#include "widgets/entry_icon.h"
#include "widgets/styles.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

namespace orvanta {

namespace {
constexpr int kControlHeight = 40;

// While a list opened from a screen (a drop-down's, a completer's) is open,
// Escape is the list's own: claimed before the shortcuts see it, so only the
// list closes and not the screen's window with it.
class PopupEscapeGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of matching it against shortcuts. Without an open popup the event goes on unchanged, and
        // Escape reaches the screen's shortcut.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            event->accept();
        return QObject::eventFilter(watched, event);
    }
};

void guardPopupEscape() {
    // One guard serves the whole application however many wrappers are made. It is a child of
    // qApp, so the QPointer turns null when the application object goes and a later one would get
    // a new guard.
    static QPointer<PopupEscapeGuard> guard;
    if (!guard && qApp) {
        guard = new PopupEscapeGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

// Captions are rich text because the required mark is a coloured tag, so whatever is set on them
// must be escaped first.
QLabel* captionLabel(QWidget* parent) {
    auto* caption = new QLabel(parent);
    caption->setTextFormat(Qt::RichText);
    caption->setStyleSheet(Styles::fieldCaption());
    return caption;
}
} // namespace

// A star anywhere marks the field as required, and the label is cut at the first one: "Name *"
// gives "Name" and true, "Rate* (%)" gives "Rate" and true. A label without a star is kept exactly
// as it came.
FieldLabel FieldLabel::parse(const QString& label) {
    const qsizetype star = label.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {label, false};
    QString words = label.left(star);
    while (words.endsWith(QLatin1Char(' ')))
        words.chop(1);
    return {words, true};
}

QString FieldLabel::html(bool error) const {
    const QString words = text.toHtmlEscaped();
    if (!required)
        return words;
    // The arg call applies to the literal alone, before the join, so a "%1" inside a label would
    // be left as it is.
    return words + QStringLiteral(" <b style=\"color:%1\">*</b>")
                       .arg(error ? Styles::error().name() : QStringLiteral("#263238"));
}

// ---- StandardTextField ----

StandardTextField::StandardTextField(const QString& label, QWidget* parent, int maxLines)
    : QWidget(parent), m_label(FieldLabel::parse(label)), m_caption(captionLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_caption);
    // One editor is made, and the other methods tell the two kinds apart by whether m_line is set.
    if (maxLines > 1) {
        m_multi = new QPlainTextEdit(this);
        // Tab moves to the next field instead of typing a tab into the text.
        m_multi->setTabChangesFocus(true);
        // A height per line plus room for the frame: three lines give 22 * 3 + 14 = 80 pixels.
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
    m_errorText = new QLabel(this);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(Styles::error().name()));
    m_errorText->hide();
    layout->addWidget(m_errorText);
    // Has to follow the creation of the editor, since input() returns whichever one was made.
    setFocusProxy(input());
    // Draws the caption for the first time; it reads m_errorText, so that label must exist by now.
    setErrorFlag(false);
}

// The caret move is put off to the next turn of the event loop because the filter runs before the
// line edit's own focus handling, which selects the text on Tab and would undo it. With the field
// as the timer's context, nothing runs if the field is gone by then.
bool StandardTextField::eventFilter(QObject* watched, QEvent* event) {
    // Entering a field by keyboard leaves the caret at the end, ready to add to it.
    if (watched == m_line && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_line, [line = m_line] {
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

// Masks the typed characters as for a password; the widget itself stays visible. A multi-line
// field ignores the call.
void StandardTextField::setHidden(bool hiddenText) {
    if (m_line)
        m_line->setEchoMode(hiddenText ? QLineEdit::Password : QLineEdit::Normal);
}

// A limit of 10 gives the pattern \d{0,10}; zero or less means digits without a limit. Empty text
// is accepted either way, so a required field needs its own check.
void StandardTextField::setDigitsOnly(int maxLength) {
    if (!m_line)
        return;
    const QString pattern =
        maxLength > 0 ? QStringLiteral("\\d{0,%1}").arg(maxLength) : QStringLiteral("\\d*");
    m_line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_line));
}

// Accepts digits with at most one point: "12.5", ".5" and "12." pass, while a sign, a comma or an
// exponent doesn't. Empty text and a lone "." pass too, so the caller must cope with both when
// turning the text into a number.
void StandardTextField::setNumeric() {
    if (!m_line)
        return;
    m_line->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), m_line));
}

// Raising the flag alone colours the star of a required label and shows no message. Lowering it
// also clears a message still shown, through setErrorText, which calls back here; the text is
// empty by then, so the two calls end there.
void StandardTextField::setErrorFlag(bool error) {
    m_error = error;
    m_caption->setText(m_label.html(error));
    if (!error && !m_errorText->text().isEmpty())
        setErrorText(QString());
}

// The label's text has to be set before the flag, because setErrorFlag(false) looks at it to
// decide whether a message still needs clearing. An empty message therefore removes text,
// description and colour together.
void StandardTextField::setErrorText(const QString& message) {
    m_errorText->setText(message);
    m_errorText->setVisible(!message.isEmpty());
    m_errorText->setAccessibleName(message);
    // Read out with the field when it takes the focus again.
    input()->setAccessibleDescription(message);
    setErrorFlag(!message.isEmpty());
}

QString StandardTextField::errorText() const {
    return m_errorText->text();
}

// ---- StandardDropdown ----

TapAwareComboBox::TapAwareComboBox(QWidget* parent) : QComboBox(parent) {
    // The factory is in place before a screen reader can ask about the first of these boxes.
    ComboBoxAccessible::install();
}

// The signal goes out before the list opens, so a directly connected slot has finished by the time
// the items are shown.
void TapAwareComboBox::showPopup() {
    emit tapped();
    QComboBox::showPopup();
}

StandardDropdown::StandardDropdown(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(FieldLabel::parse(label)), m_caption(captionLabel(this)),
      m_combo(new TapAwareComboBox(this)), m_addManage(new QToolButton(this)) {
    m_combo->setFixedHeight(kControlHeight);
    // Needed for more than tidiness: ComboBoxAccessible's factory passes over a drop-down without
    // a name.
    m_combo->setAccessibleName(m_label.text);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addManage->setText(QStringLiteral("+"));
    m_addManage->setToolTip(QStringLiteral("Add / Manage"));
    m_addManage->setAccessibleName(QStringLiteral("Add / Manage"));
    m_addManage->setFixedSize(kControlHeight - 6, kControlHeight - 6);
    m_addManage->setFocusPolicy(Qt::NoFocus);
    m_addManage->hide();

    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    row->addWidget(m_combo, 1);
    row->addWidget(m_addManage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_caption);
    layout->addLayout(row);
    setFocusProxy(m_combo);
    setErrorFlag(false);

    // Qt emits activated only when the user picks an entry, even the current one again, and not on
    // setCurrentIndex. What is passed on is the item's value, not its text.
    connect(m_combo, &QComboBox::activated, this,
            [this](int index) { emit valueChosen(m_combo->itemData(index)); });
    connect(m_combo, &TapAwareComboBox::tapped, this, &StandardDropdown::tapped);
    connect(m_addManage, &QToolButton::clicked, this, [this] {
        if (m_addManageAction)
            m_addManageAction();
    });
}

// Keeps the selection by value across a refill: with the value 7 selected, the entry holding 7 is
// selected again wherever it now stands, and nothing is selected if it has gone. The blocker keeps
// the clearing and filling from being announced as changes.
void StandardDropdown::setItems(const QList<Item>& items) {
    const QVariant selected = selectedValue();
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const Item& item : items)
        m_combo->addItem(item.first, item.second);
    // Qt by default makes the first item added to an empty box current, so this call is also what
    // returns the box to no selection.
    setSelectedValue(selected);
}

// A null value or one that no item holds clears the selection. If several items hold the value,
// the first wins.
void StandardDropdown::setSelectedValue(const QVariant& value) {
    const QSignalBlocker blocker(m_combo);
    int index = -1;
    if (!value.isNull())
        for (int i = 0; i < m_combo->count(); ++i)
            if (m_combo->itemData(i) == value) {
                index = i;
                break;
            }
    m_combo->setCurrentIndex(index);
}

// A null result means that nothing is selected, and setSelectedValue takes it back as such.
QVariant StandardDropdown::selectedValue() const {
    return m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant();
}

// The "+" button shows only while there is an action; an empty function hides it again.
void StandardDropdown::setAddManageAction(std::function<void()> action) {
    m_addManageAction = std::move(action);
    m_addManage->setVisible(bool(m_addManageAction));
}

void StandardDropdown::setErrorFlag(bool error) {
    m_caption->setText(m_label.html(error));
}

// Acts on the combo box alone, so the "+" button stays usable beside a disabled list.
// QWidget::setEnabled isn't virtual: a call through a QWidget pointer goes to that one and
// disables the whole control.
void StandardDropdown::setEnabled(bool enabled) {
    m_combo->setEnabled(enabled);
    const QString sheet =
        enabled ? QString() : QStringLiteral("background: %1;").arg(Styles::disabledFill().name());
    // A new sheet restyles the whole list, which is slow with a thousand parties.
    if (m_combo->styleSheet() != sheet)
        m_combo->setStyleSheet(sheet);
}

// ---- StandardElevatedButton ----

StandardElevatedButton::StandardElevatedButton(const QString& text, std::function<void()> action,
                                               QWidget* parent)
    : QPushButton(text, parent) {
    setFixedHeight(kControlHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
    // In a dialog, Enter would otherwise press this button whenever it became the automatic
    // default.
    setAutoDefault(false);
    // The action is looked up at the click, so setAction can replace it without a new connection.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    setAction(std::move(action));
}

// A button without an action is disabled, so passing an empty function is the way to switch it
// off. A later setAction call overrides a plain setEnabled.
void StandardElevatedButton::setAction(std::function<void()> action) {
    m_action = std::move(action);
    setEnabled(bool(m_action));
}

// ---- DatePickerField ----

DatePickerField::DatePickerField(const QString& label, const QDate& date,
                                 std::function<void(QDate)> onChosen, QWidget* parent,
                                 const QString& displayFormat)
    : QWidget(parent), m_date(date), m_onChosen(std::move(onChosen)), m_format(displayFormat),
      m_field(new QLineEdit(this)) {
    auto* caption = captionLabel(this);
    caption->setText(label.toHtmlEscaped());
    m_field->setReadOnly(true);
    m_field->setFixedHeight(kControlHeight);
    // Wide enough for the longest date of the format, however tight the row.
    int widest = 0;
    // Days 22 to 28 exist in each month, have two digits and cover all seven weekdays, so long
    // month and weekday names are measured in combination whatever the format shows.
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            widest = std::max(widest, m_field->fontMetrics().horizontalAdvance(
                                          QDate(2000, month, day).toString(m_format)));
    // The measured text width leaves out the frame and padding, so the style is asked to add its
    // own.
    QStyleOptionFrame option;
    option.initFrom(m_field);
    m_field->setMinimumWidth(
        m_field->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(widest + 8, 0), m_field)
            .width());
    m_field->setAccessibleName(label);
    m_field->installEventFilter(this);
    auto* calendar = new QToolButton(this);
    calendar->setIcon(calendarIcon());
    calendar->setToolTip(QStringLiteral("Choose date"));
    calendar->setAccessibleName(QStringLiteral("Choose date"));
    calendar->setFixedSize(kControlHeight, kControlHeight);
    connect(calendar, &QToolButton::clicked, this, &DatePickerField::openPicker);

    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    row->addWidget(m_field, 1);
    row->addWidget(calendar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(caption);
    layout->addLayout(row);
    setDate(date);
}

// Updates the field without calling m_onChosen, so a screen can load a date without it counting as
// the user's choice. An invalid date empties the field.
void DatePickerField::setDate(const QDate& date) {
    m_date = date;
    m_field->setText(displayedText());
}

QString DatePickerField::displayedText() const {
    return m_date.isValid() ? m_date.toString(m_format) : QString();
}

// The calendar's result comes in here. Picking the date already shown is no change and calls
// nothing; otherwise the date is stored first, so the callback already finds the new one in the
// field.
void DatePickerField::chooseDate(const QDate& picked) {
    if (!picked.isValid() || picked == m_date)
        return;
    setDate(picked);
    if (m_onChosen)
        m_onChosen(picked);
}

bool DatePickerField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::MouseButtonRelease)
        openPicker();
    // From the keyboard, Space, Enter or Alt+Down open the calendar as a click does.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Handled keys end here; others, such as Down without Alt, go on to the field.
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            openPicker();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens without blocking: the method returns at once and the choice arrives later through
// accepted. Cancel or closing the window leaves the date as it was. The dialog deletes itself on
// closing, so each opening builds a new one.
void DatePickerField::openPicker() {
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Select date"));
    dialog->resize(280, 340);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // Enter or a double click on a day accepts straight away, without OK.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    connect(dialog, &QDialog::accepted, this,
            [this, calendar] { chooseDate(calendar->selectedDate()); });
    dialog->open();
}

// ---- ResponsiveRow ----

ResponsiveRow::ResponsiveRow(int spacing, QWidget* parent)
    : QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
}

void ResponsiveRow::addWidget(QWidget* child) {
    // Equal stretch shares the width evenly when the children stand side by side.
    m_layout->addWidget(child, 1);
}

bool ResponsiveRow::isRow() const {
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

// The limit belongs to the column: at 600 pixels the children are stacked, at 601 they stand in a
// row.
void ResponsiveRow::arrange(int width) {
    m_layout->setDirection(width > 600 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void ResponsiveRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

// ---- ShortcutWrapper ----

ShortcutWrapper::ShortcutWrapper(QWidget* screen, std::function<void()> save,
                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_close(std::move(close)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);

    // These keys work only while the focus is on the wrapper or inside it. A second shortcut for
    // the same key in that scope would make both ambiguous, and neither would send activated.
    auto bind = [this](const QKeySequence& key, std::function<void()> action) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [action] {
            if (action)
                action();
        });
    };
    bind(QKeySequence(Qt::Key_F2), std::move(save));
    bind(QKeySequence(Qt::Key_Escape), [this] { escape(); });
    guardPopupEscape();
    // Bound to empty actions, F3 and F4 are taken within the screen and do nothing.
    bind(QKeySequence(Qt::Key_F3), {});
    bind(QKeySequence(Qt::Key_F4), {});
}

void ShortcutWrapper::setUnsavedCheck(std::function<bool()> unsaved) {
    m_unsaved = std::move(unsaved);
}

void ShortcutWrapper::escape() {
    confirmLeave(m_close);
}

// Leaves at once when nothing is unsaved; otherwise the question gets the leave function and this
// method returns without waiting for an answer. An empty function does nothing, and a repeated
// Escape while the question is visible doesn't ask twice.
void ShortcutWrapper::confirmLeave(std::function<void()> leave) {
    if (!leave || (m_asking && m_asking->isVisible()))
        return;
    // A check set by the screen replaces the general search for typing; the two aren't combined.
    const bool unsaved = m_unsaved ? m_unsaved() : hasUnsavedTyping(m_screen);
    if (!unsaved) {
        leave();
        return;
    }
    m_asking = askToDiscard(this, std::move(leave));
}

void ShortcutWrapper::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing moves the focus; later ones leave it where the user had it.
    if (m_focused)
        return;
    m_focused = true;
    // Start in the screen's first field so the form can be filled from the keyboard at once.
    QTimer::singleShot(0, this, [this] {
        // A screen that names its own starting field through a focus proxy goes before the search.
        if (m_screen->focusProxy()) {
            m_screen->setFocus(Qt::TabFocusReason);
            return;
        }
        // The focus chain is a ring through the whole window, so the walk stops on coming back to
        // the wrapper, and isAncestorOf rejects fields outside it.
        for (QWidget* next = nextInFocusChain(); next && next != this;
             next = next->nextInFocusChain()) {
            const bool input = qobject_cast<QLineEdit*>(next) ||
                               qobject_cast<QPlainTextEdit*>(next) ||
                               qobject_cast<QComboBox*>(next);
            if (input && isAncestorOf(next) && next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        // With no usable field the wrapper takes the focus itself, otherwise its shortcuts
        // wouldn't fire.
        setFocus();
    });
}

} // namespace orvanta
