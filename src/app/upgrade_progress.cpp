#include "app/upgrade_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace orvanta {

UpgradeProgress::UpgradeProgress() = default;
UpgradeProgress::~UpgradeProgress() = default;

void UpgradeProgress::starting(const Migrations::Step& step) {
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>();
        m_dialog->setWindowTitle(QStringLiteral("Orvanta"));
        m_dialog->setCancelButton(nullptr); // a change cut short is rolled back anyway
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, Migrations::latestVersion());
        m_dialog->setAccessibleName(QStringLiteral("Upgrading the shop's database"));
    }
    m_dialog->setLabelText(
        QStringLiteral("Upgrading the shop's database: %1…").arg(step.description));
    m_dialog->setValue(step.version - 1);
    m_dialog->show();
    // The change runs on this thread next: paint the words first.
    QCoreApplication::processEvents();
}

} // namespace orvanta
