#include "app/homepage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

HomePage::HomePage(DBHelper& db, const SignedInUser& user, QWidget* parent)
    : QWidget(parent), m_db(db), m_user(user) {
    setObjectName(QStringLiteral("homePage"));

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    header->setStyleSheet(
        QStringLiteral("#header { background: #1f4e79; } #header QLabel { color: white; }"));

    auto* title = new QLabel(QStringLiteral("Orvanta"), header);
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    auto* userName = new QLabel(user.userName, header);
    userName->setObjectName(QStringLiteral("userNameLabel"));
    userName->setAccessibleName(user.userName);
    auto* logout = new QPushButton(QStringLiteral("Logout"), header);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setAccessibleName(QStringLiteral("Logout"));
    connect(logout, &QPushButton::clicked, this, &HomePage::logoutRequested);

    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(20, 10, 20, 10);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    headerLayout->addWidget(userName);
    headerLayout->addSpacing(12);
    headerLayout->addWidget(logout);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addStretch();
}

} // namespace orvanta
