#include "screens/settings_page.h"

#include "platform/settings.h"
#include "platform/settings_form.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/styles.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

SettingsPage::SettingsPage(std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_close(std::move(close)) {
    setObjectName(QStringLiteral("settingsPage"));

    auto* form = new QFrame();
    form->setObjectName(QStringLiteral("settingsForm"));
    form->setMaximumWidth(880);
    form->setStyleSheet(Styles::card(form->objectName()));

    auto* upiHeading = new QLabel(QStringLiteral("UPI payments"), form);
    upiHeading->setStyleSheet(Styles::heading());
    m_upiAddress = new StandardTextField(QStringLiteral("UPI Payee Address"), form);
    m_upiAddress->setObjectName(QStringLiteral("upiPayeeAddress"));
    m_upiAddress->lineEdit()->setPlaceholderText(QStringLiteral("name@bank"));
    m_upiName = new StandardTextField(QStringLiteral("UPI Payee Name"), form);
    m_upiName->setObjectName(QStringLiteral("upiPayeeName"));
    auto* receiptHeading = new QLabel(QStringLiteral("Receipts"), form);
    receiptHeading->setStyleSheet(Styles::heading());
    m_receiptFooter = new StandardTextField(QStringLiteral("Receipt Footer"), form);
    m_receiptFooter->setObjectName(QStringLiteral("receiptFooter"));

    // The file stays the place to set what has no field here.
    const QString path = QDir::toNativeSeparators(Settings::filePath());
    m_filePath = new QLabel(QStringLiteral("Settings file: ") + path, form);
    m_filePath->setObjectName(QStringLiteral("settingsFilePath"));
    m_filePath->setWordWrap(true);
    m_filePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_filePath->setAccessibleName(m_filePath->text());

    auto* closeButton = new StandardElevatedButton(QStringLiteral("Close"), [this] {
        if (m_close)
            m_close();
    });
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setFixedWidth(130);
    auto* saveButton = new StandardElevatedButton(QStringLiteral("Save"), [this] { save(); });
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setToolTip(QStringLiteral("Save (F2)"));
    saveButton->setFixedWidth(130);
    saveButton->setStyleSheet(Styles::primaryButton());

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(closeButton);
    buttons->addStretch(2);
    buttons->addWidget(saveButton);

    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 14, 20, 14);
    formLayout->setSpacing(10);
    formLayout->addWidget(upiHeading);
    formLayout->addWidget(m_upiAddress);
    formLayout->addWidget(m_upiName);
    formLayout->addWidget(receiptHeading);
    formLayout->addWidget(m_receiptFooter);
    formLayout->addWidget(m_filePath);
    formLayout->addLayout(buttons);

    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(8, 8, 8, 8);
    auto* centred = new QHBoxLayout();
    centred->addStretch(1);
    centred->addWidget(form, 100);
    centred->addStretch(1);
    contentLayout->addLayout(centred);
    contentLayout->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    m_messages = new MessageBar(this);
    setFocusProxy(m_upiAddress);
    load();
}

void SettingsPage::load() {
    const SettingsForm form = SettingsForm::load();
    m_upiAddress->setText(form.upiPayeeAddress);
    m_upiName->setText(form.upiPayeeName);
    m_receiptFooter->setText(form.receiptFooter);
}

void SettingsPage::save() {
    const SettingsForm form{m_upiAddress->text(), m_upiName->text(), m_receiptFooter->text()};
    const SettingsForm::Outcome outcome = form.save();
    const std::pair<SettingsForm::Field, StandardTextField*> fields[] = {
        {SettingsForm::Field::upiPayeeAddress, m_upiAddress},
        {SettingsForm::Field::upiPayeeName, m_upiName},
        {SettingsForm::Field::receiptFooter, m_receiptFooter}};
    for (const auto& [field, control] : fields) {
        QString message;
        for (const SettingsForm::Failure& failure : outcome.failures)
            if (failure.field == field && message.isEmpty())
                message = failure.message;
        control->setErrorText(message);
    }
    if (!outcome.saved) {
        m_messages->showMessage(outcome.message, 4000, MessageBar::Tone::Error);
        return;
    }
    load(); // shows what was stored, trimmed, and leaves nothing unsaved
    m_messages->showMessage(outcome.message);
}

} // namespace orvanta
