/*
 * Builds the sign-in form and turns a name and password into a signedIn signal. The constructor
 * lays out the card and wires the buttons, and the password field's echo mode is the only record
 * of whether the password is hidden. The first time the page is shown, it enlarges its window and
 * puts the cursor in the name field. A login attempt either ends in a message, with the page left
 * as it was, or hands the user's row on through the signal, and the receiver then decides which
 * screen follows.
 */
#include "app/login_page.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "widgets/message_dialog.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
// The label is also the accessible name, because the placeholder text disappears as soon as
// something is typed.
QLineEdit* labelledField(const QString& label, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setMinimumHeight(36);
    return field;
}
// An eye, crossed out while the password is hidden.
QIcon eyeIcon(bool crossed) {
    QPixmap pixmap(24, 24);
    // A new pixmap holds undefined pixels, so it must be cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x44, 0x4d, 0x56), 1.8));
    QPainterPath outline;
    // Two quadratic curves meet at the corners (2, 12) and (22, 12). A curve passes only halfway
    // to its control point, so with controls at y 2 and y 22 the lids reach y 7 and y 17, which
    // leaves room for the pupil of radius 3.2 around y 12.
    outline.moveTo(2, 12);
    outline.quadTo(12, 2, 22, 12);
    outline.quadTo(12, 22, 2, 12);
    painter.drawPath(outline);
    painter.setBrush(QColor(0x44, 0x4d, 0x56));
    painter.drawEllipse(QPointF(12, 12), 3.2, 3.2);
    if (crossed)
        painter.drawLine(QPointF(4, 20), QPointF(20, 4));
    return QIcon(pixmap);
}
} // namespace

LoginPage::LoginPage(DBHelper& db, QWidget* parent)
    : QWidget(parent), m_db(db),
      m_nameField(labelledField(QStringLiteral("Username or Contact Number"), this)),
      m_passwordField(labelledField(QStringLiteral("Password"), this)),
      m_eyeButton(new QToolButton(this)),
      m_loginButton(new QPushButton(QStringLiteral("Login"), this)) {
    setObjectName(QStringLiteral("loginPage"));

    auto* titleBar = new QLabel(QStringLiteral("Login"), this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    titleBar->setStyleSheet(QStringLiteral(
        "QLabel { background: #1f4e79; color: white; font-size: 16pt; padding: 12px 20px; }"));

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setMaximumWidth(400);
    card->setFrameShape(QFrame::StyledPanel);
    card->setStyleSheet(QStringLiteral(
        "#loginCard { background: white; border: 1px solid #d0d7de; border-radius: 8px; }"));

    auto* heading = new QLabel(QStringLiteral("Login to Your Account"), card);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));

    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_passwordField->setObjectName(QStringLiteral("passwordField"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));

    m_eyeButton->setObjectName(QStringLiteral("passwordVisibilityButton"));
    m_eyeButton->setCursor(Qt::PointingHandCursor);
    // Without a focus policy, a click on the eye leaves the cursor in the password field, and Tab
    // skips the button.
    m_eyeButton->setFocusPolicy(Qt::NoFocus);
    m_eyeButton->setAutoRaise(true);

    auto* passwordRow = new QHBoxLayout();
    passwordRow->setSpacing(4);
    passwordRow->addWidget(m_passwordField);
    passwordRow->addWidget(m_eyeButton);

    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setAccessibleName(QStringLiteral("Login"));
    m_loginButton->setMinimumHeight(38);
    m_loginButton->setAutoDefault(false);

    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(28, 24, 28, 28);
    cardLayout->setSpacing(14);
    cardLayout->addWidget(heading);
    cardLayout->addWidget(m_nameField);
    cardLayout->addLayout(passwordRow);
    cardLayout->addWidget(m_loginButton);

    auto* centre = new QHBoxLayout();
    centre->addStretch();
    // The card has the only stretch factor in this row, so it widens first, up to its 400 pixel
    // maximum, and the stretches on both sides share the rest.
    centre->addWidget(card, 1);
    centre->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleBar);
    layout->addStretch();
    layout->addLayout(centre);
    layout->addStretch(2);

    connect(m_nameField, &QLineEdit::returnPressed, m_passwordField,
            [this] { m_passwordField->setFocus(); });
    connect(m_eyeButton, &QToolButton::clicked, this, &LoginPage::togglePasswordVisibility);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginPage::login);
    // Showing and hiding share one code path, so start from "shown" and toggle.
    m_passwordField->setEchoMode(QLineEdit::Normal);
    // This call also sets the first icon, tooltip and accessible name, which nothing before it has
    // done.
    togglePasswordVisibility();
}

bool LoginPage::isPasswordHidden() const {
    return m_passwordField->echoMode() == QLineEdit::Password;
}

void LoginPage::togglePasswordVisibility() {
    // The state is read from the field itself, so there is no separate flag that could disagree
    // with what is on screen.
    const bool hide = !isPasswordHidden();
    m_passwordField->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    // While hidden the button offers to show, under the crossed-out eye.
    const QString tip = hide ? QStringLiteral("Show password") : QStringLiteral("Hide password");
    m_eyeButton->setIcon(eyeIcon(hide));
    m_eyeButton->setToolTip(tip);
    m_eyeButton->setAccessibleName(tip);
}

void LoginPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    // Set per page, so a later show of the same page keeps the window's size and the focus, while
    // a fresh login page does this again.
    m_shownOnce = true;
    // A zero timer waits until the current show event has been handled. With the page as its
    // context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* main = window()) {
            // Without a window manager a maximise request is ignored: fill the screen.
            if (QScreen* screen = main->screen())
                main->setGeometry(screen->availableGeometry());
            main->showMaximized();
            main->activateWindow();
        } else {
            qDebug() << "Window maximize failed: no window";
        }
        m_nameField->setFocus();
    });
}

void LoginPage::showMessage(const QString& title, const QString& message) {
    MessageDialog::showMessage(this, title, message);
}

void LoginPage::login() {
    // Spaces around the name are dropped, so a name of blanks counts as empty. The password is
    // taken exactly as typed, since its spaces may be part of it.
    const QString name = m_nameField->text().trimmed();
    const QString password = m_passwordField->text();
    if (name.isEmpty() || password.isEmpty()) {
        showMessage(QStringLiteral("Error"),
                    QStringLiteral("Please enter both username/contact and password"));
        return;
    }
    try {
        const auto user = m_db.login(name, password);
        if (!user) {
            showMessage(QStringLiteral("Login Failed"),
                        QStringLiteral("Invalid username/contact number or password."));
            return;
        }
        // OrvantaApp answers this signal by replacing the login screen, so the page is already
        // scheduled for deletion when emit returns. Don't use its widgets after this line.
        emit signedIn(SignedInUser::fromRow(*user));
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Login error: ") + errorText(e));
    }
}

} // namespace orvanta
